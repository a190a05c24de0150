// Placeholder until the picture decoders land. DELETE this file when adding them.
