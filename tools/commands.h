// The command's modes, each of which returns the command's exit status.
#pragma once

namespace Tesmara
{
class Unit;
}

namespace Command
{

struct Options;

int convertCommand(const Options &options);
int categoriesCommand(const Options &options);
int unitsCommand(const Options &options);
int updateRatesCommand(const Options &options);

// A unit whose factor is unknown (a currency without a rate) converts to nothing.
bool hasFactor(const Tesmara::Unit &unit);

} // namespace Command
