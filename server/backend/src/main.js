import { Config, ConfigError } from './Config.js';
import { openDatabase } from './database/openDatabase.js';
import { App } from './App.js';

async function main() {
  let config;
  try {
    config = Config.from(process.argv.slice(2), process.env);
  } catch (error) {
    if (!(error instanceof ConfigError)) throw error;
    console.error(`backend: ${error.message}\n\n${Config.usage}`);
    process.exit(2);
  }
  if (config.help) {
    console.log(Config.usage);
    return;
  }

  const database = await openDatabase(config);
  const app = new App({ config, database });
  const address = await app.listen(config.host, config.port);
  console.log(`backend: database ${database.kind}${database.kind === 'sqlite' ? ` in ${config.dataDir}` : ''}`);
  console.log(`listening on ${address}`);

  let stopping = false;
  const stop = async (signal) => {
    if (stopping) return;
    stopping = true;
    console.log(`backend: ${signal}, shutting down`);
    try {
      await app.close();
      process.exit(0);
    } catch (error) {
      console.error(`backend: shutdown failed: ${error.message}`);
      process.exit(1);
    }
  };
  process.on('SIGTERM', () => stop('SIGTERM'));
  process.on('SIGINT', () => stop('SIGINT'));
}

main().catch((error) => {
  console.error(`backend: ${error.message}`);
  process.exit(1);
});
