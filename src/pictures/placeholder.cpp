// Filled by the picture loaders.
