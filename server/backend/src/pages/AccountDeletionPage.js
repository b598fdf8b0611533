const escapeHtml = (text) => text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);

// The page the game opens in the browser after an account is deleted, and
// where players without the game learn how to have their data removed.
export class AccountDeletionPage {
  #html;

  constructor({ contact }) {
    const contactLine = contact
      ? `<p>Without the game, write to <a href="mailto:${escapeHtml(contact)}">${escapeHtml(contact)}</a> from the
  address of your sign-in account and name your Player ID; we delete the account within 30 days.</p>`
      : '<p>Without the game, contact the support address given in the store listing and name your Player ID.</p>';
    this.#html = `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Delete your account</title>
<style>body{font-family:sans-serif;max-width:40em;margin:2em auto;padding:0 1em;line-height:1.5}</style>
</head>
<body>
<h1>Delete your account</h1>
<p>In the game, open Settings and tap Delete Account, then confirm. For a player signed in with
Facebook or Apple this deletes, on our servers, your player record (name, coins, experience points,
tournament wins), your shop purchases and selections, and every sign-in session. A guest's progress
lives only on the device and is erased there.</p>
${contactLine}
<p>Results of tournaments that had already started keep the display name you played under.</p>
</body>
</html>
`;
  }

  routes(path) {
    return async (app) => {
      app.get(path, async (request, reply) => reply.type('text/html; charset=utf-8').send(this.#html));
    };
  }
}
