// Builders of the JSON records the game reads. Key names and key order are
// part of the contract with the game's client, so every record is built
// field by field here and nowhere else.

export function userRecord(player, rank) {
  return {
    id: player.id,
    fb_id: player.fb_id,
    name: player.name,
    email: player.email,
    coins: player.coins,
    rank,
    avatar: player.avatar,
    experience_points: player.experience_points,
    selected_character: player.selected_character,
    selected_outfit: player.selected_outfit,
    selected_paddle: player.selected_paddle,
    selected_avatar: player.selected_avatar,
    games_won: player.games_won,
    games_lose: player.games_lose,
    tournaments_won: player.tournaments_won,
    winning_streak: player.winning_streak,
  };
}

// SocialLoginResponse: data first, then message and status.
export function socialLoginResponse(status, message, user = null, accessToken = null) {
  return {
    data: user === null && accessToken === null ? null : { user, access_token: accessToken },
    message,
    status,
  };
}

// ShopResponse, LeaderboardResponse and TournamentRoot: status, message, data.
export function statusResponse(status, message, data = null) {
  return { status, message, data };
}

export function paddleRecord(row) {
  return {
    isSelected: Boolean(row.is_selected),
    isPurchased: Boolean(row.is_purchased),
    id: row.item_id,
    price: row.price,
    shortcode: row.code,
  };
}

export function outfitRecord(row) {
  return {
    id: row.item_id,
    price: row.price,
    shortCode: row.code,
    isSelected: Boolean(row.is_selected),
    isPurchased: Boolean(row.is_purchased),
  };
}

export function characterRecord(row, outfits) {
  return {
    id: row.item_id,
    price: row.price,
    shortcode: row.code,
    isSelected: Boolean(row.is_selected),
    isPurchased: Boolean(row.is_purchased),
    outfits: outfits.map(outfitRecord),
  };
}

// rows: every shop_items row of one player, ordered by kind and item id.
export function shopDataRecord(rows) {
  const paddles = rows.filter((row) => row.kind === 'paddle');
  const characters = rows.filter((row) => row.kind === 'character');
  return {
    paddles: paddles.map(paddleRecord),
    characters: characters.map((character) =>
      characterRecord(character, rows.filter((row) => row.kind === 'outfit' && row.character_code === character.code))),
  };
}

export function leaderboardUserRecord(rank, player) {
  return { userRank: rank, username: player.name, score: player.experience_points };
}

export function tournamentPlayerRecord(entry) {
  return {
    id: entry.id,
    user_id: entry.user_id,
    bracket_id: entry.bracket_id,
    tournament_id: entry.tournament_id,
    name: entry.name,
    image: entry.image,
    type: entry.stage,
    status: entry.status,
  };
}

// entries: every entry of the tournament; me: the entry of the player the
// record is for, or null.
export function tournamentDataRecord(tournament, entries, me) {
  const stage = (label) => entries.filter((entry) => entry.stage === label).map(tournamentPlayerRecord);
  const qf = stage('QF');
  return {
    id: tournament.id,
    name: tournament.name,
    status: tournament.status,
    players_count: qf.length,
    me: me ? tournamentPlayerRecord(me) : null,
    qf_players: qf,
    sf_players: stage('SF'),
    ff_players: stage('FF'),
  };
}
