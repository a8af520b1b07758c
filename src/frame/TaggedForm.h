#pragma once

#include <functional>
#include <string>

namespace corvale {

class CatalogueReader;

// A control that may edit a directive: its Tag holds the directive's name,
// and a blank Tag keeps it out of version gating.
class TaggedControl {
public:
    virtual ~TaggedControl() = default;
    virtual std::string Tag() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

// The controls of one form, page or dialog.
class TaggedForm {
public:
    virtual ~TaggedForm() = default;
    // Visits every control in the form's control order.
    virtual void ForEachControl(const std::function<void(TaggedControl&)>& visit) = 0;
};

// Sets each tagged control's enabled state from the catalogue for the given
// Apache version: disabled only when the catalogue lists the directive with
// versions and none of them is `apacheVersion`. Untagged controls are left
// as they are.
void EnableControlsByVersion(TaggedForm& form, CatalogueReader& parser, const std::string& apacheVersion);

// Gates every tagged control of the form by the server's Apache version,
// read from the INI file under `key`, once the catalogue beside the program
// has passed its checksum. On a failed checksum it shows the message and
// changes no control. `catalogueFilePath` is the calling context's catalogue
// path; it names the parser's file without reloading it.
void ApplyVersionEnabling(TaggedForm& form, const std::string& serverName, const std::string& iniPath,
                          const std::string& key, const std::string& catalogueFilePath);

}  // namespace corvale
