#pragma once

#include "frame/FrameServices.h"

#include <cstdint>

class QWidget;

namespace corvale {

class ConfigFile;

// The dialogs the Advanced Server Settings dialog's General tab opens on
// its own model and scope. Each saves on its own Apply and OK, so the
// opener neither reloads nor saves anything when one closes.
void OpenLanguageSettings(const DialogHost& host, ConfigFile* model, std::int32_t scopeNo, QWidget* parent);
void OpenIconSettings(const DialogHost& host, ConfigFile* model, std::int32_t scopeNo, QWidget* parent);
void OpenAliasSettings(const DialogHost& host, ConfigFile* model, std::int32_t scopeNo, QWidget* parent);

}  // namespace corvale
