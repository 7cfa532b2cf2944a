#pragma once

#include "core/LanguageRows.h"
#include "core/LoadSave.h"

#include <QString>

#include <vector>

// "config-name/file" of each problem (the first few), for a message line.
QString FileNames(const std::vector<FileProblem>& problems);
