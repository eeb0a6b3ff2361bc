#pragma once

#include <string>

class JsonManager;

// Every loaded record of every design table as one pretty-printed JSON object:
// one member per table file, in ascending name order; each table an object
// from record key (ascending) to the record's fields under their record names,
// in record order. Click_sound.json maps an instrument id to its sound list.
// For inspection (the headless host's `tables` command).
std::string dumpTablesAsJson(const JsonManager& tables);
