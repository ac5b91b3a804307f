// kandrel.so: the typing assistant. Its logic lives in kandrelcore, linked in
// whole, so that the exported CLanguageDefaults is part of the library.
