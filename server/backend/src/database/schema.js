// The two dialects differ only in how a row gets its id; flags are stored as
// 0/1 integers in both so that rows read back the same way.
const tables = (serial) => `
CREATE TABLE IF NOT EXISTS players (
  id ${serial},
  provider TEXT NOT NULL,
  fb_id TEXT NOT NULL UNIQUE,
  name TEXT,
  email TEXT,
  coins INTEGER NOT NULL,
  avatar INTEGER NOT NULL,
  experience_points INTEGER NOT NULL,
  selected_character TEXT,
  selected_outfit TEXT,
  selected_paddle TEXT,
  selected_avatar TEXT,
  games_won INTEGER NOT NULL DEFAULT 0,
  games_lose INTEGER NOT NULL DEFAULT 0,
  tournaments_won INTEGER NOT NULL DEFAULT 0,
  winning_streak INTEGER NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL,
  reward_clock BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS players_by_experience ON players (experience_points DESC, id);

CREATE TABLE IF NOT EXISTS access_tokens (
  token_hash TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
  created_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS access_tokens_by_player ON access_tokens (player_id);

CREATE TABLE IF NOT EXISTS shop_items (
  player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  character_code TEXT NOT NULL,
  code TEXT NOT NULL,
  item_id INTEGER NOT NULL,
  price INTEGER NOT NULL,
  is_purchased INTEGER NOT NULL,
  is_selected INTEGER NOT NULL,
  PRIMARY KEY (player_id, kind, character_code, code)
);

CREATE TABLE IF NOT EXISTS tournaments (
  id ${serial},
  name TEXT NOT NULL,
  status TEXT NOT NULL,
  created_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS tournaments_by_status ON tournaments (status);

CREATE TABLE IF NOT EXISTS tournament_entries (
  id ${serial},
  tournament_id INTEGER NOT NULL REFERENCES tournaments (id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL,
  stage TEXT NOT NULL,
  bracket_id INTEGER NOT NULL,
  name TEXT,
  image TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS tournament_entries_by_tournament ON tournament_entries (tournament_id, stage);
CREATE INDEX IF NOT EXISTS tournament_entries_by_user ON tournament_entries (user_id);

-- Every change of a player's coins or experience, with its reason: the sum of
-- a player's deltas is its balance since the ledger began.
CREATE TABLE IF NOT EXISTS ledger (
  id ${serial},
  player_id INTEGER NOT NULL REFERENCES players (id) ON DELETE CASCADE,
  at BIGINT NOT NULL,
  reason TEXT NOT NULL,
  units INTEGER NOT NULL,
  detail TEXT,
  coins_delta INTEGER NOT NULL,
  experience_delta INTEGER NOT NULL,
  coins_after INTEGER NOT NULL,
  experience_after INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS ledger_by_player ON ledger (player_id, at);

-- Guests keep their progress on their device; the server only remembers
-- which device holds which guest id, so that the id can sign a guest in.
CREATE TABLE IF NOT EXISTS guests (
  id INTEGER PRIMARY KEY,
  device_hash TEXT NOT NULL,
  created_at BIGINT NOT NULL
);

CREATE TABLE IF NOT EXISTS guest_tokens (
  token_hash TEXT PRIMARY KEY,
  guest_id INTEGER NOT NULL REFERENCES guests (id) ON DELETE CASCADE,
  created_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS guest_tokens_by_guest ON guest_tokens (guest_id, created_at);
`;

// Signed-in players' ids start above the six-digit ids that guests draw on
// their devices, so the two never name the same player.
export const FIRST_PLAYER_ID = 1000000;

export const SCHEMA_SQLITE = `${tables('INTEGER PRIMARY KEY AUTOINCREMENT')}
INSERT INTO sqlite_sequence (name, seq)
  SELECT 'players', ${FIRST_PLAYER_ID - 1} WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'players');
UPDATE sqlite_sequence SET seq = ${FIRST_PLAYER_ID - 1} WHERE name = 'players' AND seq < ${FIRST_PLAYER_ID - 1};
`;

// Databases made before a column existed get it here.
export const SQLITE_ADDED_COLUMNS = [['players', 'reward_clock', 'BIGINT NOT NULL DEFAULT 0']];

export const SCHEMA_POSTGRES = `${tables('SERIAL PRIMARY KEY')}
ALTER TABLE players ADD COLUMN IF NOT EXISTS reward_clock BIGINT NOT NULL DEFAULT 0;
SELECT setval('players_id_seq', GREATEST(${FIRST_PLAYER_ID - 1}, (SELECT last_value FROM players_id_seq)));
`;
