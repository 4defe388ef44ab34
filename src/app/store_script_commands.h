#pragma once
// Script commands for the advert and purchase services without a network or a store:
//
//   ad ready | ad unready                 whether adverts are available
//   ad next finished|skipped|failed       how the next shown advert ends (later ones finish)
//   purchase confirm | purchase cancel    the player's answer to the waiting purchase
namespace app {

class ScriptRunner;

void addStoreScriptCommands(ScriptRunner& runner);

}  // namespace app
