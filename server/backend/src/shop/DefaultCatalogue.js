// The catalogue every new player starts with: six characters with three
// outfits each, three paddles; "male_1" with its "outfit_1" (and "outfit_1"
// of every other character) and "paddle_1" owned and selected.
export const CHARACTER_CODES = ['male_1', 'male_2', 'male_3', 'female_1', 'female_2', 'female_3'];
export const OUTFIT_CODES = ['outfit_1', 'outfit_2', 'outfit_3'];
export const PADDLE_CODES = ['paddle_1', 'paddle_2', 'paddle_3'];

export const CHARACTER_PRICE = 100;
export const OUTFIT_PRICE = 50;
export const PADDLE_PRICE = 100;

export const DEFAULT_CHARACTER = 'male_1';
export const DEFAULT_OUTFIT = 'outfit_1';
export const DEFAULT_PADDLE = 'paddle_1';

// Rows of the shop_items table, without the player id.
export function defaultCatalogueRows() {
  const rows = [];
  CHARACTER_CODES.forEach((code, id) => {
    const owned = code === DEFAULT_CHARACTER;
    rows.push({ kind: 'character', character_code: '', code, item_id: id, price: CHARACTER_PRICE, owned, selected: owned });
    OUTFIT_CODES.forEach((outfit, outfitId) => {
      const outfitOwned = outfit === DEFAULT_OUTFIT;
      rows.push({
        kind: 'outfit', character_code: code, code: outfit, item_id: outfitId,
        price: OUTFIT_PRICE, owned: outfitOwned, selected: outfitOwned,
      });
    });
  });
  PADDLE_CODES.forEach((code, id) => {
    const owned = code === DEFAULT_PADDLE;
    rows.push({ kind: 'paddle', character_code: '', code, item_id: id, price: PADDLE_PRICE, owned, selected: owned });
  });
  return rows;
}
