// Filled by the turn loop.
