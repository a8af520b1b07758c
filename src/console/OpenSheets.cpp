#include "console/OpenSheets.h"

#include "console/PropertySheetWindow.h"

namespace corvale {

PropertySheetWindow* OpenSheets::Of(const QObject* target)
{
    std::erase_if(m_open, [](const Open& open) { return !open.sheet; });
    for (Open& open : m_open)
        if (open.target == target)
            return open.sheet;
    return nullptr;
}

void OpenSheets::Add(QObject* target, PropertySheetWindow* sheet)
{
    m_open.push_back(Open{target, sheet});
}

void OpenSheets::Forget(const QObject* target)
{
    for (Open& open : m_open)
        if (open.target == target)
            open.target = nullptr;
}

bool OpenSheets::CancelAll()
{
    for (Open& open : m_open)
        if (open.sheet && open.sheet->isVisible() && !open.sheet->CancelSheet())
            return false;
    return true;
}

void OpenSheets::DeleteAll()
{
    for (Open& open : m_open)
        delete open.sheet.data();
    m_open.clear();
}

}  // namespace corvale
