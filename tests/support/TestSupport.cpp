// Shared test doubles live beside this file.
