#include "dialogs/server_tuning/LinkedDialogs.h"

namespace corvale {

// The language, icon and alias dialogs are wired here as they land; until
// then their buttons open nothing.

void OpenLanguageSettings(const DialogHost& host, ConfigFile* model, std::int32_t scopeNo, QWidget* parent)
{
    (void)host, (void)model, (void)scopeNo, (void)parent;
}

void OpenIconSettings(const DialogHost& host, ConfigFile* model, std::int32_t scopeNo, QWidget* parent)
{
    (void)host, (void)model, (void)scopeNo, (void)parent;
}

void OpenAliasSettings(const DialogHost& host, ConfigFile* model, std::int32_t scopeNo, QWidget* parent)
{
    (void)host, (void)model, (void)scopeNo, (void)parent;
}

}  // namespace corvale
