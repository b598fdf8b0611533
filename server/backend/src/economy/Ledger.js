// Every change of a player's coins or experience goes through here: the
// player's row and a ledger row change in the same transaction, so the
// ledger always explains the balance.
export class Ledger {
  // player: the row as read inside tx (id, coins, experience_points).
  // change: { reason, units = 1, detail = null, coins = 0, experience = 0 }.
  // Resolves with the new totals.
  async record(tx, player, { reason, units = 1, detail = null, coins = 0, experience = 0 }) {
    const coinsAfter = player.coins + coins;
    const experienceAfter = player.experience_points + experience;
    await tx.run('UPDATE players SET coins = ?, experience_points = ? WHERE id = ?',
      [coinsAfter, experienceAfter, player.id]);
    await tx.run(
      `INSERT INTO ledger (player_id, at, reason, units, detail, coins_delta, experience_delta, coins_after, experience_after)
       VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      [player.id, Date.now(), reason, units, detail, coins, experience, coinsAfter, experienceAfter]);
    return { coins: coinsAfter, experience_points: experienceAfter };
  }

  // Units of `reason` booked for the player since `since` (ms).
  async unitsSince(tx, playerId, reason, since) {
    const row = await tx.get(
      'SELECT COALESCE(SUM(units), 0) AS units FROM ledger WHERE player_id = ? AND reason = ? AND at > ?',
      [playerId, reason, since]);
    return Number(row.units);
  }

  async entries(executor, playerId, limit = 1000) {
    return executor.all(
      `SELECT id, at, reason, units, detail, coins_delta, experience_delta, coins_after, experience_after
       FROM ledger WHERE player_id = ? ORDER BY id DESC LIMIT ?`, [playerId, limit]);
  }
}
