#pragma once

// Deletes the player's account: a guest's stored progress at once, a signed-in player's
// through the backend; then the login screen and the account-deletion page in the browser.
class AccountDeletion {
public:
    static void DeleteAccount();
};
