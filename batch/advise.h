#pragma once
// The advisor's job without its windows: a consultation of the knowledge
// base by the advisor's own engine, the answers taken from the options.
#include "batch/batch.h"
#include "batch/choices.h"

namespace batch {

Outcome advise(const Options& options);

}  // namespace batch
