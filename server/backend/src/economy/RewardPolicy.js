// What the server can account for when a client reports new coin and
// experience totals. The game keeps absolute totals, so the server judges the
// increase since its own last value:
// - a finished match pays at most MATCH_COINS and MATCH_EXPERIENCE;
// - matches accrue with time: one per shortest match length since the
//   player's reward clock, at most `bankedMatches` at once, so a total that a
//   device re-sends after a crash or an outage, for matches that really took
//   place, still fits;
// - coins beyond the matches' share are rewarded adverts, ADVERT_COINS each,
//   at most `advertsPerHour` in any hour;
// - a total below the server's is refused: coins go down only through
//   purchases, which the server books itself.
export const MATCH_COINS = 100;
export const MATCH_EXPERIENCE = 50;
export const ADVERT_COINS = 100;

export const REWARD_DEFAULTS = Object.freeze({
  shortestMatchMs: 60_000,
  bankedMatches: 50,
  startingMatches: 3,
  advertsPerHour: 10,
});

export class RewardPolicy {
  #shortestMatchMs;
  #bankedMatches;
  #startingMatches;
  #advertsPerHour;

  constructor(limits = REWARD_DEFAULTS) {
    const { shortestMatchMs, bankedMatches, startingMatches, advertsPerHour } = { ...REWARD_DEFAULTS, ...limits };
    this.#shortestMatchMs = shortestMatchMs;
    this.#bankedMatches = bankedMatches;
    this.#startingMatches = startingMatches;
    this.#advertsPerHour = advertsPerHour;
  }

  get limits() {
    return {
      shortestMatchMs: this.#shortestMatchMs,
      bankedMatches: this.#bankedMatches,
      startingMatches: this.#startingMatches,
      advertsPerHour: this.#advertsPerHour,
    };
  }

  // The reward clock of a player who signs up now.
  startingClock(now) {
    return now - this.#startingMatches * this.#shortestMatchMs;
  }

  matchesAvailable(clock, now) {
    const accrued = Math.floor((now - clock) / this.#shortestMatchMs);
    return Math.max(0, Math.min(this.#bankedMatches, accrued));
  }

  // server: { coins, experience_points, reward_clock }; claimed: the totals
  // the client sent (either may be undefined); advertsLastHour: adverts
  // already booked in the last hour.
  // Answers { ok: false, reason } or { ok: true, matches, matchCoins,
  // experience, adverts, advertCoins, clock }.
  judge(server, claimed, advertsLastHour, now) {
    const coins = claimed.coins === undefined ? 0 : claimed.coins - server.coins;
    const experience = claimed.experience_points === undefined ? 0 : claimed.experience_points - server.experience_points;
    if (coins < 0 || experience < 0) {
      return { ok: false, reason: 'a total below the server\'s; coins are spent only through purchases' };
    }
    const matches = Math.ceil(experience / MATCH_EXPERIENCE);
    const matchCoins = Math.min(coins, matches * MATCH_COINS);
    const advertCoins = coins - matchCoins;
    const adverts = Math.ceil(advertCoins / ADVERT_COINS);
    const available = this.matchesAvailable(server.reward_clock, now);
    if (matches > available) {
      return { ok: false, reason: `${matches} matches claimed, ${available} possible since the last accepted total` };
    }
    if (advertsLastHour + adverts > this.#advertsPerHour) {
      return { ok: false, reason: `${adverts} rewarded adverts claimed, ${Math.max(0, this.#advertsPerHour - advertsLastHour)} left this hour` };
    }
    const earliest = now - this.#bankedMatches * this.#shortestMatchMs;
    const clock = matches > 0 ? Math.max(server.reward_clock, earliest) + matches * this.#shortestMatchMs : server.reward_clock;
    return { ok: true, matches, matchCoins, experience, adverts, advertCoins, clock };
  }
}
