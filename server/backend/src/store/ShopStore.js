const ITEM_COLUMNS = 'kind, character_code, code, item_id, price, is_purchased, is_selected';

// Outcome of a purchase or selection that the player's client asked for.
export class ShopOutcome {
  constructor(ok, message) {
    this.ok = ok;
    this.message = message;
  }
}

// The per-player catalogue. Every change runs in a transaction that first
// re-checks the caller's token and locks the player's row, so two requests of
// one player never interleave and a deleted player changes nothing. A
// purchase takes the price in that same transaction.
export class ShopStore {
  #db;
  #ledger;

  constructor(database, { ledger }) {
    this.#db = database;
    this.#ledger = ledger;
  }

  async catalogue(playerId) {
    return this.#db.all(
      `SELECT ${ITEM_COLUMNS} FROM shop_items WHERE player_id = ? ORDER BY kind, character_code, item_id`,
      [playerId]);
  }

  async #item(tx, playerId, kind, characterCode, code) {
    return tx.get(
      `SELECT ${ITEM_COLUMNS} FROM shop_items
       WHERE player_id = ? AND kind = ? AND character_code = ? AND code = ?`,
      [playerId, kind, characterCode, code]);
  }

  // authorise(tx): the caller's player row, locked. kind: 'character',
  // 'outfit' or 'paddle'; characterCode is '' except for outfits.
  async buy(authorise, kind, characterCode, code) {
    return this.#db.transaction(async (tx) => {
      const player = await authorise(tx);
      const playerId = player.id;
      const item = await this.#item(tx, playerId, kind, characterCode, code);
      if (!item) return new ShopOutcome(false, `Unknown ${kind}`);
      if (item.is_purchased) return new ShopOutcome(false, `This ${kind} is already purchased`);
      if (player.coins < item.price) return new ShopOutcome(false, 'Not enough coins');
      await tx.run(
        `UPDATE shop_items SET is_purchased = 1
         WHERE player_id = ? AND kind = ? AND character_code = ? AND code = ?`,
        [playerId, kind, characterCode, code]);
      await this.#ledger.record(tx, player, {
        reason: 'purchase', detail: characterCode ? `${kind} ${characterCode}/${code}` : `${kind} ${code}`, coins: -item.price,
      });
      return new ShopOutcome(true, `${code} purchased`);
    });
  }

  async select(authorise, kind, characterCode, code) {
    return this.#db.transaction(async (tx) => {
      const player = await authorise(tx);
      const playerId = player.id;
      const item = await this.#item(tx, playerId, kind, characterCode, code);
      if (!item) return new ShopOutcome(false, `Unknown ${kind}`);
      if (!item.is_purchased) return new ShopOutcome(false, `This ${kind} is not purchased`);
      await tx.run(
        `UPDATE shop_items SET is_selected = CASE WHEN code = ? THEN 1 ELSE 0 END
         WHERE player_id = ? AND kind = ? AND character_code = ?`,
        [code, playerId, kind, characterCode]);
      if (kind === 'character') {
        const outfit = await tx.get(
          `SELECT code FROM shop_items
           WHERE player_id = ? AND kind = 'outfit' AND character_code = ? AND is_selected = 1`,
          [playerId, code]);
        await tx.run('UPDATE players SET selected_character = ?, selected_outfit = ? WHERE id = ?',
          [code, outfit ? outfit.code : null, playerId]);
      } else if (kind === 'outfit') {
        if (player.selected_character === characterCode) {
          await tx.run('UPDATE players SET selected_outfit = ? WHERE id = ?', [code, playerId]);
        }
      } else {
        await tx.run('UPDATE players SET selected_paddle = ? WHERE id = ?', [code, playerId]);
      }
      return new ShopOutcome(true, `${code} selected`);
    });
  }
}
