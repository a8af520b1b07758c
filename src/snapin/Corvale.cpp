#include "snapin/Corvale.h"

#include "platform/ProgramFolder.h"
#include "platform/console/Console.h"
#include "snapin/CorvaleClassId.h"

namespace corvale {

QString Corvale::DisplayName() const
{
    return "Corvale";
}

void Corvale::Load(Console& console)
{
    console.SetHelpFile(ProgramPath("Corvale.chm"));
    console.DefineNodeType(NodeType{kRootNodeType, "Corvale", {}, {{"Name", 100}}});
}

SnapInRecord Corvale::Registration()
{
    SnapInRecord record;
    record.classId = kCorvaleClassId;
    record.name = "Corvale";
    record.description = "Apache Server Administration Tool";
    record.provider = "Veltrane";
    record.version = "2.3";
    record.helpFile = ProgramPath("Corvale.chm");
    return record;
}

}  // namespace corvale
