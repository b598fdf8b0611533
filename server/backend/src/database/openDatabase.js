import { SqliteDatabase } from './SqliteDatabase.js';
import { PostgresDatabase } from './PostgresDatabase.js';

export async function openDatabase(config) {
  const database = config.databaseUrl
    ? new PostgresDatabase(config.databaseUrl)
    : new SqliteDatabase(config.dataDir);
  await database.migrate();
  return database;
}
