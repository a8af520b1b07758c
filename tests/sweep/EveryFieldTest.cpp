// Every text field and editable box that feeds a written parameter, on every
// page, settings dialog and entry dialog, typed with white space, quotes,
// backslash pairs and runs and blanks inside, and applied: the line it
// writes is judged word by word against what each field meant (by its kind,
// OneWordRows.h), by the real Apache 1.3 and 2.0: apache-reads of every
// written word, and httpd -t of every whole file written, the lines of
// directives a build does not hold made comments. A text is read as typed,
// or refused with a message and nothing written. An entry's OK is pressed
// by Return in the field just typed or by a click, each press with texts
// refused and taken: a refused text says one message and keeps the entry
// open as typed. A field added later without a row here fails. The same
// walk types every field, number boxes and rows typed in place included,
// with values at their limits on a 1.3 server and on a 2.0 server
// (LimitsOfEveryField): each is refused, or that version's httpd -t takes
// the file written.

#include "FormWalk.h"
#include "SheetSweep.h"

#include "console/PropertyPage.h"
#include "console/PropertySheetWindow.h"
#include "frame/SettingsDialog.h"
#include "frame/TextBytes.h"
#include "platform/TextUtil.h"
#include "support/ApacheReads.h"
#include "support/OneWordRows.h"
#include "support/WorkingCopyLines.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvale::test::every_field_test {
namespace {

// ----------------------------------------------------------------------------
// THE ROWS. One row per line a form writes from fields: where the fields are
// typed (a page's registered name or a settings dialog's object name, the
// form whose Apply writes), the directive, and the line's words in order,
// each a field (by object name) with its kind, or a word the form writes
// itself ("*": any word). Each
// field is typed in turn with every text (FieldTexts, or SampleTexts around
// its sample where Apache judges the value by its meaning); the others hold
// their plain text ("{n}": the text's number, so every row added is new).
// Fields in an entry dialog are reached by `hops` from the form (its button,
// the dialog, the button that closes it); `save` is the button that takes
// the fields into a list of the form.
// ----------------------------------------------------------------------------

// Where one word of a written line comes from: a field, a word the form
// writes itself, or the rows before.
struct WordSource {
    const char* field = nullptr;  // none: a word the form writes itself (`plain`)
    FieldKind kind = FieldKind::Word;
    const char* plain = "";
    // Apache judges the value by its meaning: the texts are built around
    // these two values.
    const char* sample = nullptr;
    const char* other = nullptr;
    // The words of the rows before, for a list written as one line.
    bool rest = false;
    // A target Apache reads as a URL only with a scheme: "http://" goes in
    // front of one typed without.
    bool url = false;
    // Apache takes the line without this word: white space alone may write
    // it so.
    bool optional = false;
    // Hosts: Apache 2.0 reads a word with a colon as an IPv6 address and
    // refuses one that is none, so such a word may be refused (the page's
    // own tests ask 1.3 and 2.0's address reader which addresses they take).
    bool hosts = false;
    // Texts the server's Apache (2.0 here) refuses for what they mean: each
    // is refused in a message that names it, nothing written.
    std::vector<const char*> refused = {};
    // Quotes around nothing are the empty value, which Apache takes as "".
    bool emptyQuotes = false;
};

WordSource Field(const char* field, FieldKind kind, const char* plain) { return {field, kind, plain}; }
WordSource Sample(const char* field, FieldKind kind, const char* sample, const char* other)
{
    return {field, kind, sample, sample, other};
}
WordSource Optional(WordSource source)
{
    source.optional = true;
    return source;
}
WordSource Optional(const char* field, FieldKind kind, const char* plain)
{
    return Optional(Field(field, kind, plain));
}
WordSource Hosts(WordSource source)
{
    source.hosts = true;
    return source;
}
WordSource Refusing(WordSource source, std::vector<const char*> refused)
{
    source.refused = std::move(refused);
    return source;
}
WordSource EmptyQuotes(WordSource source)
{
    source.emptyQuotes = true;
    return source;
}
WordSource Fixed(const char* word) { return {nullptr, FieldKind::Word, word}; }
WordSource RowsBefore() { return {.rest = true}; }

struct FieldLine {
    const char* form;
    const char* directive;
    std::vector<WordSource> sources;
    std::vector<DialogHop> hops = {};
    // Before the hops, in the form: a button clicked ("name"), a combo box's
    // item, a list's row or a tab chosen ("name=item"), a combo box's item
    // numbered as the text ("name#", for a list that takes each key once).
    // A form where a step cannot be taken (a directive its scope does not
    // offer) is passed by for the next.
    std::vector<const char*> prepare = {};
    // The same in the dialog that holds the fields, before they are typed.
    std::vector<const char*> prepareFields = {};
    const char* save = nullptr;
    // The button that edits the first row of the list `rows` in the dialog
    // the last hop starts from: every other text goes through it rather
    // than the hop's own (Add) button.
    const char* edit = nullptr;
    const char* rows = nullptr;
    // A number box: typed only with values at their limits (its own check
    // refuses any other text).
    bool limitsOnly = false;
    // A list whose rows are typed in place (the row's field names the list):
    // the button that adds a row and opens its editor, and the one that
    // removes the row selected.
    const char* inPlaceAdd = nullptr;
    const char* inPlaceRemove = nullptr;
};

constexpr FieldKind kWord = FieldKind::Word;
constexpr FieldKind kPath = FieldKind::Path;
constexpr FieldKind kLiteral = FieldKind::Literal;
constexpr FieldKind kWords = FieldKind::Words;
constexpr FieldKind kFormat = FieldKind::Format;

// Expiry times Apache 1.3 and 2.0 refuse: a unit, a number, a base or a
// plus they cannot read.
const std::vector<const char*> kExpiryRefused = {"access plus 1 fortnight", "access plus one day", "access plus 1",
                                                 "access minus 1 day", "access plus 1 day 2"};

const std::vector<FieldLine> kFieldLines = {
    // Pages.
    {"ppgGlobalProperties", "ServerRoot", {Field("txtServerRoot", kPath, "C:/Apache2")}},
    {"ppgGlobalProperties", "CoreDumpDirectory", {Field("txtCoreDumpDir", kPath, "C:/Apache2/dumps")}},
    {"ppgGlobalProperties_1", "PidFile", {Field("txtPidFile", kPath, "logs/httpd.pid")}},
    {"ppgGlobalProperties_1", "LockFile", {Field("txtLockFile", kPath, "logs/accept.lock")}},
    {"ppgGlobalProperties_1", "ScoreBoardFile", {Field("txtScoreBoardFile", kPath, "logs/apache_status")}},
    {"ppgServerSettings", "ServerName",
     {Refusing(Sample("txtServerName", kWord, "www.fields.example", "www.fields.example:8080"),
               {"h10.example:0", "h10.example:65536", "h10.example:99999", "[::1]:80"})}},
    {"ppgServerSettings", "ServerAdmin", {Field("txtServerAdmin", kWord, "admin@fields.example")}},
    {"ppgServerSettings", "<VirtualHost", {Sample("txtVirtualHost", kWords, "127.0.0.1:8081", "127.0.0.1:8082")}},
    {"ppgDocuments", "ReadmeName", {Field("txtReadmeName", kPath, "README.html")}},
    {"ppgDocuments", "HeaderName", {Field("txtHeaderName", kPath, "HEADER.html")}},
    {"ppgDocuments", "DirectoryIndex", {RowsBefore(), Field("txtDefaultDoc", kLiteral, "index{n}.html")},
     {{"cmdAddDoc", "frmAddDefaultDoc"}}},
    {"ppgDocuments", "IndexIgnore", {RowsBefore(), Field("txtDefaultDoc", kLiteral, "*.bak{n}")},
     {{"cmdAddIndex", "frmAddDefaultDoc"}}},
    // Apache takes the pair only whole: one box emptied is refused.
    {"ppgDocuments", "IndexOrderDefault",
     {Sample("cmbIndexOrderSort", kWord, "Ascending", "Descending"),
      Sample("cmbIndexOrderPrimaryKey", kWord, "Name", "Date")},
     {{"cmdIndexOptions", "frmIndexOptions"}}},
    {"ppgDocuments", "IndexOptions", {RowsBefore(), Sample("txtOption", kWord, "FancyIndexing", "VersionSort")},
     {{"cmdIndexOptions", "frmIndexOptions"}, {"cmdAddIndxOption", "frmAddIndexOption"}}},
    {"ppgHomeDirectory", "DocumentRoot", {Field("txtDocumentRoot", kPath, "C:/Apache2/htdocs")}},
    {"ppgHomeDirectory", "UserDir", {Field("txtUserDir", kWords, "public_html")}},
    {"ppgHomeDirectory", "User", {Field("txtUser", kWord, "apache")}},
    {"ppgHomeDirectory", "Group", {Field("txtGroup", kWord, "apache")}},
    // Last on the page: a redirect takes the directory's lines out.
    {"ppgHomeDirectory", "Redirect",
     {Sample("cmbStatus", kWord, "temp", "permanent"), Field("txtUrlPath", kWord, "/old{n}"),
      {"txtUrl", kWord, "http://www.fields.example/new{n}", nullptr, nullptr, false, true}},
     {}, {"OptUrl", "optDoNotSupportRE"}},
    // Apache compiles the expression: it is typed around ones that compile.
    {"ppgHomeDirectory", "RedirectMatch",
     {Sample("cmbStatus", kWord, "temp", "permanent"), Sample("txtRegularExpression", kWord, "^/old/(.*)", "^/gone$"),
      {"txtUrl", kWord, "http://www.fields.example/new{n}", nullptr, nullptr, false, true}},
     {}, {"OptUrl", "optSupportRE"}},
    {"ppgDirectorySecurity", "Allow", {Fixed("from"), Hosts(Field("txtAllow", kWords, "10.0.0.{n}"))}},
    {"ppgDirectorySecurity", "Deny", {Fixed("from"), Hosts(Field("txtDeny", kWords, "10.1.0.{n}"))}},
    {"ppgDirectorySecurity", "Order", {Sample("cmbOrder", kWord, "Allow,Deny", "Deny,Allow")}},
    {"ppgDirectorySecurity", "Satisfy", {Sample("cmbSatisfy", kWord, "any", "all")}},
    {"ppgDirectorySecurity", "AuthAuthoritative",
     {Sample("cmbAuthenticationAuthoritative", kWord, "on", "off")}},
    {"ppgDirectorySecurity", "AuthUserFile", {Field("txtAuthenticationUserFile", kPath, "C:/Apache2/users")}},
    {"ppgDirectorySecurity", "AuthGroupFile", {Field("txtAuthenticationGroupFile", kPath, "C:/Apache2/groups")}},
    {"ppgDirectorySecurity", "SetHandler", {Field("cmbSetHandler", kWord, "cgi-script")}},
    {"ppgDirectorySecurity", "Require",
     {Optional(Sample("cmbRequire", kWord, "user", "group")), Optional("txtRequireFields", kWords, "alice")}},
    {"ppgDirectorySecurity", "Allow", {Fixed("from"), RowsBefore(), Hosts(Field("TxtIp", kWord, "10.2.0.{n}"))},
     {{"CmdWizard", "FrmPermissionWizard"}, {"CmdAdd", "FrmAddIp"}}},
    {"ppgDirectorySecurity", "Allow",
     {Fixed("from"), RowsBefore(), Hosts(Field("TxtDomain", kWord, "d{n}.fields.example"))},
     {{"CmdWizard", "FrmPermissionWizard"}, {"CmdAdd", "FrmAddIp"}}, {}, {"OptDomain"}},
    {"ppgCustomErrors", "ErrorDocument", {Fixed("*"), Field("txtDocument", kWord, "/missing{n}.html")},
     {{"cmdAddError", "frmAddErrorDoc"}}, {}, {"CmbErrorCode#", "CmbType=File"}},
    {"ppgISAPIExtensions", "ISAPICacheFile", {RowsBefore(), Field("txtCacheFile", kLiteral, "C:/isapi/x{n}.dll")},
     {{"CmdAdd", "frmISAPIExt"}}},
    {"ppgISAPIExtensions", "ISAPIFakeAsync", {Sample("cmbISAPIFakeAsync", kWord, "On", "Off")}},
    {"ppgISAPIExtensions", "ISAPILogNotSupported", {Sample("cmbISAPILogNotSupported", kWord, "On", "Off")}},
    {"ppgISAPIExtensions", "ISAPIAppendLogToQuery", {Sample("cmbISAPIAppendLogToQuery", kWord, "On", "Off")}},
    {"ppgISAPIExtensions", "ISAPIAppendLogToErrors", {Sample("cmbISAPIAppendLogToErrors", kWord, "On", "Off")}},
    {"ppgUnSupportedDirectives", "RemoveHandler", {Field("txtValue", kWords, ".rh{n}")}, {},
     {"cmbModules=MOD_MIME", "lstDirectives=RemoveHandler"}, {"lstDirectives=RemoveHandler"}, "cmdAdd"},
    {"ppgHTTPHeaders", "ExpiresDefault",
     {Refusing(Sample("txtExpiresDefault", kWord, "access plus 1 month", "modification plus 2 days"), kExpiryRefused)}},
    {"ppgHTTPHeaders", "Header",
     {Refusing(Sample("cmbAction", kWord, "set", "append"), {"merge", "edit", "setifempty", "replace"}),
      Field("txtHeaderName", kWord, "X-Sweep-{n}"),
      EmptyQuotes(Refusing(Field("txtValue", kLiteral, "v{n}"), {"50%", "v %Z", "%{X-A"}))},
     {{"cmdEditResponseHeader", "frmHTTPHeaders"}, {"CmdAdd", "frmAddHTTPHeader"}},
     {}, {}, nullptr, "cmdEdit", "lstvResponse"},
    {"ppgHTTPHeaders", "RequestHeader",
     {Refusing(Sample("cmbAction", kWord, "set", "append"), {"echo", "merge"}),
      Field("txtHeaderName", kWord, "X-Sweep-{n}"), EmptyQuotes(Field("txtValue", kLiteral, "v{n}"))},
     {{"cmdEditRequestHeader", "frmHTTPHeaders"}, {"CmdAdd", "frmAddHTTPHeader"}},
     {}, {}, nullptr, "cmdEdit", "lstvRequest"},
    {"ppgHTTPHeaders", "ExpiresByType",
     {Fixed("text/plain"),
      Refusing(Sample("txtTime", kWord, "access plus 1 day", "modification plus 3 hours"), kExpiryRefused)},
     {{"cmdEditExpiresByType", "frmExpireByType"}, {"CmdAdd", "frmExpirationTime"}},
     {}, {}, nullptr, "cmdEdit", "lstvExpiresByType"},

    // Settings dialogs.
    {"frmTransferLog", "TransferLog", {Field("txtTransferLogToFile", kPath, "logs/transfer.log")}},
    {"frmCookieLog", "CookieLog", {Field("txtCookieFile", kPath, "logs/cookies.log")}},
    {"frmErrorLog", "ErrorLog", {Field("txtErrorLogToFile", kPath, "logs/error.log")}},
    // Log targets that are no file, each a word Apache reads whole: a pipe
    // to a program, and (the error log's) the system log.
    {"frmTransferLog", "TransferLog",
     {Sample("txtTransferLogToFile", kPath, "|/usr/bin/rotatelogs logs/t 86400", "|/bin/cat")}},
    {"frmErrorLog", "ErrorLog", {Sample("txtErrorLogToFile", kPath, "syslog:local7", "|/usr/bin/logger -t httpd")}},
    {"frmCustomLog", "CustomLog",
     {Field("txtLogFilePath", kPath, "logs/custom{n}.log"),
      Refusing(Sample("cmbLogFormat", kFormat, "%h", "%a %U"), {"%{User-agent", "%h %Z"})},
     {}, {"optFormat"}, {}, "cmdAddCustomLog"},
    {"frmCustomLog", "LogFormat",
     {Refusing(Field("txtLogFormat", kFormat, "%h %u {n}"), {"%", "%h %", "%{", "%{User-agent", "%>", "%Z"}),
      Optional("txtFormatName", kWord, "nick{n}")},
     {}, {"SSTab1=Log Format"}, {}, "CmdSaveFormat"},
    {"frmEnvironmentVariables", "ScriptLog", {Field("txtScriptLog", kPath, "logs/cgi.log")}},
    {"frmEnvironmentVariables", "SetEnv",
     {Field("txtEnvVariable", kWord, "SWEEP_{n}"), Optional("txtEnvValue", kLiteral, "v{n}")},
     {{"cmdAddSetCGI", "frmAddEnvVariables"}}, {}, {}, nullptr, "cmdEditSetCGI", "lstvSetCGI"},
    {"frmMIMEConfig", "TypesConfig", {Field("txtTypesConfig", kPath, "conf/mime.types")}},
    {"frmMIMEConfig", "AddType",
     {Field("txtContentType", kWord, "text/x-sweep{n}"), Field("txtExtension", kWords, ".sw{n}")},
     {{"cmdAddType", "frmMIMETypes"}}, {}, {}, nullptr, "cmdEditType", "lstMimeTypes"},
    {"frmMIMEConfig", "AddHandler",
     {Field("txtHandlerName", kWord, "sweep-handler{n}"), Field("txtExtension", kWords, ".sh{n}")},
     {{"cmdAddHandler", "frmAddHandler"}}, {"tabMime=Handlers"}, {}, nullptr, "cmdEditHandler", "lstHandler"},
    {"frmMIMEConfig", "AddInputFilter",
     {Sample("cmbFilter", kWord, "INCLUDES", "DEFLATE"), Field("txtExtension", kWords, ".sf{n}")},
     {{"cmdAddFilter", "frmFilters"}}, {"tabMime=Filters"}, {}, nullptr, "cmdEditFilter", "lstInputFilter"},
    {"frmMIMEConfig", "AddEncoding",
     {Field("txtEncodingName", kWord, "x-sweep{n}"), Field("txtExtension", kWords, ".se{n}")},
     {{"cmdAddEncoding", "frmAddEncoding"}}, {"tabMime=Encoding"}, {}, nullptr, "cmdEditEncoding", "lstvEncoding"},
    {"frmOtherSettings", "ImapBase", {Field("txtImapBase", kWord, "map")}},
    {"frmOtherSettings", "ImapDefault", {Field("txtImapDefault", kWord, "nocontent")}},
    {"frmOtherSettings", "ImapMenu", {Sample("cmbImapMenu", kWord, "formatted", "none")}},
    {"frmOtherSettings", "SSIStartTag", {Field("txtSSIStartTag", kWord, "<!--#")}, {}, {"SSTab1=SSI Settings"}},
    {"frmOtherSettings", "SSIEndTag", {Field("txtSSIEndTag", kWord, "-->")}, {}, {"SSTab1=SSI Settings"}},
    {"frmOtherSettings", "SSIErrorMsg", {Field("txtSSIErrorMsg", kWord, "[error]")}, {}, {"SSTab1=SSI Settings"}},
    {"frmOtherSettings", "SSITimeFormat", {Field("txtSSITimeFormat", kWord, "%A")}, {}, {"SSTab1=SSI Settings"}},
    {"frmOtherSettings", "SSIUndefinedEcho", {Field("txtSSIUndefinedEcho", kWord, "(none)")}, {},
     {"SSTab1=SSI Settings"}},
    {"frmOtherSettings", "XBitHack", {Sample("cmbXBitHack", kWord, "On", "Full")}, {}, {"SSTab1=SSI Settings"}},
    // The note's type may be left out, its name not: a type alone would be
    // read as the name.
    {"frmOtherSettings", "DeflateFilterNote",
     {Optional(Sample("cmbDeflateFilterNoteType", kWord, "Input", "Ratio")),
      Field("txtDeflateFilterNoteName", kWord, "note{n}")},
     {}, {"SSTab1=Content Compression", "chkDeflateFilterNoteType"}},
    {"frmOtherSettings", "Action",
     {Field("cmbMime", kWord, "text/x-act{n}"), Field("txtScript", kLiteral, "/cgi-bin/act{n}.cgi")},
     {{"cmdAddAction", "frmActions"}}, {"SSTab1=Actions"}, {}, nullptr, "cmdEditAction", "lstvActions"},
    {"frmOtherSettings", "Action",
     {Field("cmbHandler", kWord, "handler-act{n}"), Field("txtScript", kLiteral, "/cgi-bin/act{n}.cgi")},
     {{"cmdAddAction", "frmActions"}}, {"SSTab1=Actions"}, {"optHandler"}},
    {"frmOtherSettings", "Script",
     {Sample("cmbMethod", kWord, "PUT", "DELETE"), Field("txtScript", kLiteral, "/cgi-bin/put{n}.cgi")},
     {{"cmdAddScript", "frmScripts"}}, {"SSTab1=Scripts"}, {}, nullptr, "cmdEditScript", "lstvScripts"},
    {"frmIcons", "DefaultIcon", {Field("txtDefaultIcon", kPath, "/icons/unknown.gif")}},
    {"frmIcons", "AddIcon",
     {Field("txtIcon", kLiteral, "/icons/i{n}.gif"), Field("txtAssociate", kWords, ".i{n}")},
     {{"cmdAddIcon", "frmAddIcon"}}, {}, {}, nullptr, "cmdEdit", "lstvIcon"},
    {"frmIcons", "AddDescription",
     {Field("txtIcon", kLiteral, "Description {n}"), Field("txtAssociate", kWords, "*.d{n}")},
     {{"cmdAddIcon", "frmAddIcon"}}, {"sstIcons=AddDescription"}, {}, nullptr, "cmdEdit", "lstvDescription"},
    {"frmLanguages", "AddLanguage",
     {Field("txtLanguageName", kWord, "x-l{n}"), Field("txtExtension", kWords, ".l{n}")},
     {{"cmdAddLanguage", "frmAddLanguage"}}, {}, {}, nullptr, "cmdEditLanguage", "lstvLanguages"},
    {"frmLanguages", "AddCharset",
     {Field("txtCharsetName", kWord, "x-c{n}"), Field("txtExtension", kWords, ".c{n}")},
     {{"cmdAddCharset", "frmAddCharSet"}}, {"SSTab1=AddCharset"}, {}, nullptr, "cmdEditCharset", "lstvCharacterSet"},
    {"frmLanguages", "LanguagePriority", {RowsBefore(), Field("cmbLanguage", kWord, "x-p{n}")},
     {{"cmdAddLanguagePriority", "frmSelectLanguage"}}, {"SSTab1=Other Settings"}},
    {"frmLanguages", "ForceLanguagePriority", {Sample("cmbForceLanguagePriority", kWords, "Prefer", "Fallback")}, {},
     {"SSTab1=Other Settings"}},
    {"frmLanguages", "CacheNegotiatedDocs", {Sample("cmbCacheNegotiatedDocs", kWord, "On", "Off")}, {},
     {"SSTab1=Other Settings"}},
    {"frmLanguages", "DefaultLanguage", {Field("cmbDefaultLanguage", kWord, "en")}, {}, {"SSTab1=Other Settings"}},
    {"frmLanguages", "CharsetDefault", {Field("cmbDefaultCharset", kWord, "iso-8859-1")}, {},
     {"SSTab1=Other Settings"}},
    {"frmAliases", "Alias",
     {Field("txtAliasName", kLiteral, "/a{n}/"), Field("txtAliasPath", kLiteral, "C:/web/a{n}/")},
     {{"CmdAdd", "frmAddAlias"}}, {}, {}, nullptr, "cmdEdit", "lstvAlias"},
    {"frmPerformance", "CacheRoot", {Field("txtCacheRoot", kPath, "C:/cache")}},
    {"frmServerAliases", "ServerAlias", {RowsBefore(), Field("txtServerAlias", kWords, "s{n}.fields.example")},
     {{"CmdAdd", "frmAddServerAlias"}}},
    {"frmModules", "LoadModule",
     {Field("txtModuleName", kWord, "sweep{n}_module"), Field("txtFilePath", kLiteral, "modules/mod_s{n}.so")},
     {{"cmdLDAddModule", "frmAddModule"}}},

    // Number boxes.
    {.form = "ppgGlobalProperties", .directive = "Timeout", .sources = {Field("txtTimeOut", kWord, "300")},
     .limitsOnly = true},
    {.form = "ppgISAPIExtensions", .directive = "ISAPIReadAheadBuffer",
     .sources = {Field("txtISAPIReadAheadBuffer", kWord, "49152")}, .limitsOnly = true},
    {.form = "frmPerformance", .directive = "CacheMaxExpire", .sources = {Field("txtCacheMaxExpire", kWord, "86400")},
     .limitsOnly = true},
    {.form = "frmPerformance", .directive = "CacheSize", .sources = {Field("txtCacheSize", kWord, "5000")},
     .limitsOnly = true},
    {.form = "frmPerformance", .directive = "MaxRequestsPerChild",
     .sources = {Field("txtMaxRequestsPerChild", kWord, "1000")}, .limitsOnly = true},
    {.form = "frmPerformance", .directive = "ThreadsPerChild", .sources = {Field("txtThreadsPerChild", kWord, "50")},
     .limitsOnly = true},
    {.form = "frmPerformance", .directive = "StartServers", .sources = {Field("txtStartServers", kWord, "5")},
     .limitsOnly = true},
    {.form = "frmPerformance", .directive = "MaxClients", .sources = {Field("txtMaxClients", kWord, "150")},
     .limitsOnly = true},
    {.form = "frmPerformance", .directive = "MinSpareServers", .sources = {Field("txtMinSpareServers", kWord, "5")},
     .limitsOnly = true},
    {.form = "frmPerformance", .directive = "MaxSpareServers", .sources = {Field("txtMaxSpareServers", kWord, "10")},
     .limitsOnly = true},
    {.form = "frmEnvironmentVariables", .directive = "ScriptLogBuffer",
     .sources = {Field("txtScriptLogBuffer", kWord, "1024")}, .limitsOnly = true},
    {.form = "frmEnvironmentVariables", .directive = "ScriptLogLength",
     .sources = {Field("txtScriptLogLength", kWord, "10385760")}, .limitsOnly = true},
    {.form = "frmOtherSettings", .directive = "KeepAliveTimeout",
     .sources = {Field("txtKeepAliveTimeout", kWord, "15")},
     .prepare = {"SSTab1=Connections", "chkAllowPersistentConnections"}, .limitsOnly = true},
    {.form = "frmOtherSettings", .directive = "MaxKeepAliveRequests",
     .sources = {Field("txtMaxKeepAliveRequests", kWord, "100")},
     .prepare = {"SSTab1=Connections", "optMaxRequestPerConnection"}, .limitsOnly = true},
    {.form = "frmOtherSettings", .directive = "DeflateBufferSize",
     .sources = {Field("txtDeflateBufferSize", kWord, "8096")}, .prepare = {"SSTab1=Content Compression"},
     .limitsOnly = true},
    {.form = "frmOtherSettings", .directive = "DeflateCompressionLevel",
     .sources = {Field("txtDeflateCompressionLevel", kWord, "6")}, .prepare = {"SSTab1=Content Compression"},
     .limitsOnly = true},
    {.form = "frmOtherSettings", .directive = "DeflateMemLevel",
     .sources = {Field("txtDeflateMemLevel", kWord, "8")}, .prepare = {"SSTab1=Content Compression"},
     .limitsOnly = true},
    {.form = "frmOtherSettings", .directive = "DeflateWindowSize",
     .sources = {Field("txtDeflateWindowSize", kWord, "15")}, .prepare = {"SSTab1=Content Compression"},
     .limitsOnly = true},

    // Rows typed in place.
    {.form = "ppgGlobalProperties", .directive = "Listen", .sources = {Field("lstListen", kWord, "127.0.0.1:81{n}")},
     .hops = {{"cmdPortConfig", "frmPortConfiguration"}}, .save = "cmdOk", .limitsOnly = true,
     .inPlaceAdd = "CmdAdd", .inPlaceRemove = "cmdDelete"},
    {.form = "frmEnvironmentVariables", .directive = "PassEnv", .sources = {Field("lstvPassCGI", kWords, "PATH{n}")},
     .prepare = {"sstCGI=Pass  (CGI)"}, .limitsOnly = true, .inPlaceAdd = "cmdAddPassCGI",
     .inPlaceRemove = "cmdRemovePassCGI"},
    {.form = "frmEnvironmentVariables", .directive = "UnsetEnv", .sources = {Field("lstvUnSetCGI", kWords, "TMP{n}")},
     .prepare = {"sstCGI=Unset  (CGI)"}, .limitsOnly = true, .inPlaceAdd = "cmdAddUnSetCGI",
     .inPlaceRemove = "cmdRemoveUnSetCGI"},
    {.form = "frmEnvironmentVariables", .directive = "BrowserMatch",
     .sources = {Field("lstvBMatch", kWords, "^Mozilla/{n} modern")}, .prepare = {"sstCGI=General", "optBrowserMatch"},
     .limitsOnly = true, .inPlaceAdd = "cmdAddGeneralCGI", .inPlaceRemove = "cmdRemoveGeneralCGI"},
    {.form = "frmEnvironmentVariables", .directive = "BrowserMatchNoCase",
     .sources = {Field("lstvBMatchNoCase", kWords, "^msie{n} old")},
     .prepare = {"sstCGI=General", "optBrowserMatchNoCase"}, .limitsOnly = true, .inPlaceAdd = "cmdAddGeneralCGI",
     .inPlaceRemove = "cmdRemoveGeneralCGI"},
    {.form = "frmEnvironmentVariables", .directive = "SetEnvIf",
     .sources = {Field("lstvSetEnvIf", kWords, "Remote_Addr ^10\\.{n} local")},
     .prepare = {"sstCGI=General", "optSetEnvIf"}, .limitsOnly = true, .inPlaceAdd = "cmdAddGeneralCGI",
     .inPlaceRemove = "cmdRemoveGeneralCGI"},
    {.form = "frmEnvironmentVariables", .directive = "SetEnvIfNoCase",
     .sources = {Field("lstvSetEnvIfNoCase", kWords, "Host ^www{n} www")},
     .prepare = {"sstCGI=General", "optSetEnvIfNoCase"}, .limitsOnly = true, .inPlaceAdd = "cmdAddGeneralCGI",
     .inPlaceRemove = "cmdRemoveGeneralCGI"},
};

// Entries with no default button (the host list's "Computer" dialog, as
// its wizard): Return in a field presses nothing there (each text is
// pressed so first; only a button with the focus takes Return), so their
// fields are confirmed by a click; OK on a blank box keeps the dialog open
// without a word.
const std::set<std::string> kNoDefaultButton = {"FrmAddIp"};

bool HasDefaultButton(const QWidget& dialog)
{
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const QPushButton* button) { return button->isDefault() && button->isVisible(); });
}

bool HoldsColon(const std::vector<std::string>& words)
{
    return std::any_of(words.begin(), words.end(),
                       [](const std::string& word) { return word.find(':') != std::string::npos; });
}

// Boxes that feed no parameter: Corvale.ini's keys, and the description a
// virtual host keeps in a comment line.
const std::set<std::string> kNoParameter = {
    "ppgConnections.txtServer",   "ppgConnections.txtRemoteHost", "ppgConnections.txtUsername",
    "ppgConnections.txtPassword", "ppgConnections.txtFolder",     "ppgServerSettings.txtDescription",
};

// The sweep runs in groups of rows, each on a console of its own. The Custom
// Log dialog's fields and the Home Directory page's redirect boxes go
// together.
struct FieldGroup {
    const char* name;
    bool (*takes)(const FieldLine& line);
    // The server's Apache version and the sweep's name for it.
    const char* version = "2.0.49";
    const char* apache = "2.0";
};

void PrintTo(const FieldGroup& group, std::ostream* out)
{
    *out << group.name;
}

bool IsRedirect(const FieldLine& line)
{
    return std::string_view(line.directive).starts_with("Redirect");
}

const FieldGroup kFieldGroups[] = {
    {"Pages",
     [](const FieldLine& line) { return std::string_view(line.form).starts_with("ppg") && !IsRedirect(line); }},
    {"ServerDialogs",
     [](const FieldLine& line) {
         for (const char* form : {"frmTransferLog", "frmCookieLog", "frmErrorLog", "frmEnvironmentVariables",
                                  "frmServerAliases", "frmModules", "frmPerformance", "frmMIMEConfig"})
             if (std::string_view(line.form) == form)
                 return true;
         return false;
     }},
    {"AdvancedSettings",
     [](const FieldLine& line) {
         for (const char* form : {"frmOtherSettings", "frmIcons", "frmLanguages", "frmAliases"})
             if (std::string_view(line.form) == form)
                 return true;
         return false;
     }},
    {"CustomLogAndRedirects",
     [](const FieldLine& line) { return std::string_view(line.form) == "frmCustomLog" || IsRedirect(line); }},
};

// The form and field of each word of the rows, as "form.field".
std::set<std::string> TabledBoxes()
{
    std::set<std::string> boxes;
    for (const FieldLine& line : kFieldLines)
        for (const WordSource& source : line.sources)
            if (source.field)
                boxes.insert(std::string(line.hops.empty() ? line.form : line.hops.back().dialog) + "." + source.field);
    return boxes;
}

// ----------------------------------------------------------------------------

// A working copy with a line or a list row for every field to start from,
// a section of each kind and the modules the forms ask for.
const std::string kFieldsConf = CrlfLines({
    "ServerRoot \"C:/Apache2\"",
    "LoadModule access_module modules/mod_access.so",
    "LoadModule actions_module modules/mod_actions.so",
    "LoadModule alias_module modules/mod_alias.so",
    "LoadModule auth_module modules/mod_auth.so",
    "LoadModule autoindex_module modules/mod_autoindex.so",
    "LoadModule cgi_module modules/mod_cgi.so",
    "LoadModule deflate_module modules/mod_deflate.so",
    "LoadModule dir_module modules/mod_dir.so",
    "LoadModule env_module modules/mod_env.so",
    "LoadModule expires_module modules/mod_expires.so",
    "LoadModule headers_module modules/mod_headers.so",
    "LoadModule imap_module modules/mod_imap.so",
    "LoadModule include_module modules/mod_include.so",
    "LoadModule isapi_module modules/mod_isapi.so",
    "LoadModule log_config_module modules/mod_log_config.so",
    "LoadModule mime_module modules/mod_mime.so",
    "LoadModule negotiation_module modules/mod_negotiation.so",
    "LoadModule setenvif_module modules/mod_setenvif.so",
    "LoadModule userdir_module modules/mod_userdir.so",
    "LoadModule usertrack_module modules/mod_usertrack.so",
    "Listen 80",
    "ServerName www.fields.example",
    "ServerAdmin admin@fields.example",
    "DocumentRoot \"C:/Apache2/htdocs\"",
    "DirectoryIndex index.html",
    "AddType text/plain .txt",
    "AddHandler cgi-script .cgi",
    "AddLanguage en .en",
    "LogFormat \"%h %l %u %t \\\"%r\\\" %>s %b\" common",
    "CustomLog logs/access.log common",
    "ExpiresActive On",
    "<VirtualHost 127.0.0.1:8081>",
    "ServerName shop.fields.example",
    "</VirtualHost>",
    "<Directory \"C:/Apache2/htdocs\">",
    "Order allow,deny",
    "Allow from all",
    "</Directory>",
    "<Location /status>",
    "</Location>",
    "<Files robots.txt>",
    "</Files>",
});

// The texts a field is typed with.
std::vector<FieldText> TextsFor(const WordSource& source)
{
    std::vector<FieldText> texts = source.sample ? SampleTexts(source.sample, source.other) : FieldTexts();
    if (source.emptyQuotes)
        for (FieldText& text : texts)
            if (text.typed == "\"\"")
                text.word = kFieldEmpty;
    for (const char* refused : source.refused)
        texts.push_back({refused, kFieldRefused, kFieldRefused});
    return texts;
}

// ----------------------------------------------------------------------------
// VALUES AT THEIR LIMITS, typed into every field of every row (number boxes
// too) on a 1.3 server and on a 2.0 server: 0, a negative number, numbers
// past 2^31, ports, unknown keywords, an unclosed %{, an empty part, an
// expression that does not compile; then each directive's own. Each must be
// refused by its form, or the file written taken by that version's httpd -t.
// ----------------------------------------------------------------------------
const char* const kLimitValues[] = {
    "0", "-1", "2147483648", "99999999999999999999", "65536", "h.example:0", "Bogus", "%{", ":80", "(a",
};
// Beside them, the limits of a directive's own words.
const std::map<std::string, std::vector<const char*>> kLimitValuesOf = {
    {"ServerName", {"h10.example:65536", "h10.example:99999", "h10.example:"}},
    {"<VirtualHost", {"127.0.0.1:65536", "8080", "[::1]:80", "127.0.0.1:abc", "*:0", "127.0.0.1:"}},
    {"IndexOptions", {"XHTML", "NameWidth=3", "+None", "-NameWidth=10", "NameWidth=", "Type=text/plain"}},
    {"IndexOrderDefault", {"Up", "Color"}},
    {"ExpiresDefault",
     {"access plus 1 fortnight", "access plus one day", "access plus 1", "access minus 1 day", "access plus 1 day 2"}},
    {"ExpiresByType",
     {"access plus 1 fortnight", "access plus one day", "access plus 1", "access minus 1 day", "access plus 1 day 2"}},
    {"Header", {"merge", "echo", "unset", "50%"}},
    {"RequestHeader", {"merge", "echo"}},
    {"CustomLog", {"%", "%h %", "%{User-agent", "%>", "%Z", "%%"}},
    {"LogFormat", {"%", "%h %", "%{User-agent", "%>", "%Z", "%%"}},
    {"Script", {"TRACE"}},
    {"Redirect", {"410", "999"}},
    {"RedirectMatch", {"a{2", "(|a)", "a**"}},
    {"ForceLanguagePriority", {"None Prefer", "Last"}},
    {"DeflateFilterNote", {"Inbound"}},
    {"UserDir", {"enabled"}},
    {"CacheNegotiatedDocs", {"maybe"}},
    {"XBitHack", {"Full"}},
    {"DeflateCompressionLevel", {"10"}},
    {"DeflateMemLevel", {"10"}},
    {"DeflateWindowSize", {"16"}},
};

std::vector<FieldText> LimitTexts(const FieldLine& line)
{
    std::vector<FieldText> texts;
    const auto add = [&](const char* value) { texts.push_back({value, kFieldRefused, kFieldRefused}); };
    std::for_each(std::begin(kLimitValues), std::end(kLimitValues), add);
    if (const auto own = kLimitValuesOf.find(line.directive); own != kLimitValuesOf.end())
        std::for_each(own->second.begin(), own->second.end(), add);
    return texts;
}

// What the documented syntax of a module the shared builds lack says of a
// value typed into a field of its directive, per version: refused ('R', so
// the form must not write it), taken ('T', so the form writes it), or no
// such directive or nothing to say ('-'). httpd -t judges the others.
struct DocumentedValue {
    const char* field;
    const char* typed;
    char apache13;
    char apache20;
};
const DocumentedValue kDocumented[] = {
    {"txtOption", "XHTML", 'R', 'T'},
    {"txtOption", "Type=text/plain", 'R', 'T'},
    {"txtOption", "NameWidth=3", 'R', 'R'},
    {"txtOption", "NameWidth=", 'R', 'T'},
    {"txtOption", "+None", 'R', 'R'},
    {"txtOption", "-NameWidth=10", 'R', 'R'},
    {"txtOption", "Bogus", 'R', 'R'},
    {"cmbIndexOrderSort", "Up", 'R', 'R'},
    {"cmbIndexOrderPrimaryKey", "Color", 'R', 'R'},
    {"cmbXBitHack", "Bogus", 'R', 'R'},
    {"cmbXBitHack", "Full", 'T', 'T'},
    {"cmbAuthenticationAuthoritative", "Bogus", 'R', 'R'},
    {"cmbISAPIFakeAsync", "Bogus", '-', 'R'},
    {"cmbISAPILogNotSupported", "0", '-', 'R'},
    {"txtISAPIReadAheadBuffer", "0", '-', 'R'},
    {"cmbMethod", "TRACE", 'R', 'R'},
    {"txtUserDir", "enabled", 'R', 'R'},
    {"cmbForceLanguagePriority", "None Prefer", '-', 'R'},
    {"cmbForceLanguagePriority", "Last", '-', 'R'},
    {"cmbCacheNegotiatedDocs", "maybe", 'R', 'R'},
    {"cmbDeflateFilterNoteType", "Inbound", '-', 'R'},
    {"txtDeflateCompressionLevel", "10", '-', 'R'},
    {"txtDeflateWindowSize", "16", '-', 'R'},
    {"txtDeflateBufferSize", "0", '-', 'R'},
    {"cmbOrder", "Bogus", 'R', 'R'},
};

std::string Numbered(const std::string& text, std::size_t n)
{
    std::string out = text;
    if (const std::size_t at = out.find("{n}"); at != std::string::npos)
        out.replace(at, 3, std::to_string(n));
    return out;
}

// An entry field shows its row's value as Apache reads it: a literal value,
// and one its directive reads again as words (a time, whose sample has a
// blank).
bool ShowsAsRead(const WordSource& source)
{
    return source.field && (source.kind == kLiteral || (source.sample && std::string_view(source.sample).find(' ') !=
                                                                        std::string_view::npos));
}

// A value as a file may hold it: in quotes with white space at an end,
// which Apache 1.3 and 2.0 read as the value's own, or of white space alone.
std::string WithWhiteSpaceInQuotes(const std::string& value, std::size_t k)
{
    switch (k % 4) {
    case 0:
        return "\" " + value + "\"";
    case 1:
        return "\"" + value + "\t\"";
    case 2:
        return "' " + value + " '";
    default:
        return "\" \"";
    }
}

// A line of every row that an entry edits, its fields' plain texts (those
// an entry shows as Apache reads them with white space in quotes), for the
// entries to show and be confirmed untouched; kFieldsConf with these lines
// at the server level.
std::vector<std::string> StoredEntryLines()
{
    std::vector<std::string> lines;
    std::size_t k = 0;
    for (const FieldLine& line : kFieldLines) {
        if (!line.edit)
            continue;
        std::string text = line.directive;
        for (const WordSource& source : line.sources) {
            const std::string value = Numbered(source.sample ? source.sample : source.plain, 0);
            text += " " + (ShowsAsRead(source) ? WithWhiteSpaceInQuotes(value, k++) : value);
        }
        lines.push_back(text);
    }
    return lines;
}

std::string StoredEntriesConf()
{
    std::string conf = kFieldsConf;
    const std::string after = "ExpiresActive On\r\n";
    // The Action entry shows a row's type when the scope offers it.
    std::string lines = "AddType text/x-act0 .act0\r\n";
    for (const std::string& line : StoredEntryLines())
        lines += line + "\r\n";
    conf.insert(conf.find(after) + after.size(), lines);
    return conf;
}

// Apache reads a target as a URL when a scheme (letters, digits, "+", "-",
// ".") stands before a colon.
bool HasUrlScheme(const std::string& target)
{
    const std::size_t colon = target.find(':');
    return colon != 0 && colon != std::string::npos &&
           std::all_of(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
           });
}

// The lines of `after` that `before` does not hold, each once.
std::vector<std::string> NewLines(const std::string& before, const std::string& after)
{
    std::vector<std::string> old = FilledLines(before);
    std::vector<std::string> added;
    for (const std::string& line : FilledLines(after)) {
        if (const auto same = std::find(old.begin(), old.end(), line); same != old.end())
            old.erase(same);
        else
            added.push_back(line);
    }
    return added;
}

// A line's directive name (a section tag's with its "<") and its
// parameters as they stand written, each with the white space after it.
struct WrittenLine {
    std::string name;
    std::vector<std::string> words;
};

WrittenLine Written(const std::string& line)
{
    std::string text = line.substr(std::min(line.size(), line.find_first_not_of(" \t")));
    WrittenLine written;
    const std::size_t nameEnd = std::min(text.size(), text.find_first_of(" \t>"));
    written.name = text.substr(0, nameEnd);
    std::string params = text.substr(nameEnd);
    if (written.name.starts_with("<") && !params.empty() && params.back() == '>')
        params.pop_back();
    const std::vector<std::string_view> words = ConfigWords(params);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t start = static_cast<std::size_t>(words[i].data() - params.data());
        const std::size_t end = i + 1 < words.size() ? static_cast<std::size_t>(words[i + 1].data() - params.data())
                                                     : params.size();
        written.words.push_back(params.substr(start, end - start));
    }
    return written;
}

// A file written as Apache 1.3 or 2.0 can check it here: the lines of
// directives its build does not hold, or that it checks against this
// machine (folders, users, module files), and those `leftOut`, made
// comments; a comment still takes the next line in when it ends in a
// backslash, as the line would.
std::string CheckableBy(const std::string& file, const std::set<std::string>& known,
                        const std::set<std::string>& leftOut = {})
{
    static const std::set<std::string> machineBound = {"ServerRoot", "DocumentRoot", "CoreDumpDirectory", "User",
                                                      "Group", "LoadModule", "AddModule", "ClearModuleList"};
    // 1.3 lists some directives in lower case ("order").
    std::set<std::string> held;
    for (const std::string& name : known)
        held.insert(ToUpper(name));
    std::string out;
    for (const std::string& line : FilledLines(file)) {
        std::string name = Written(line).name;
        if (name.starts_with("</"))
            name = name.substr(2);
        else if (name.starts_with("<"))
            name = name.substr(1);
        const bool comment = name.empty() || name.starts_with("#");
        out += (!comment && (!held.count(ToUpper(name)) || machineBound.count(name) || leftOut.count(line)) ? "# " : "") +
               line + "\r\n";
    }
    return out;
}

class EveryField : public SheetSweep, public ::testing::WithParamInterface<FieldGroup> {
protected:
    // What the sweep met and found.
    std::set<std::string> seen;     // "form.field" of every typing box met
    std::set<std::size_t> linesDone;
    std::vector<std::string> faults;
    std::vector<WrittenValue> readings;
    // Each whole file written: what was typed, the file, and the lines the
    // text wrote.
    struct WrittenFile {
        std::string what;
        std::string file;
        std::vector<std::string> added;
    };
    std::vector<WrittenFile> files;
    std::set<std::string> suspect;
    // What each field's texts were written as, so far: a list that holds a
    // value once may refuse it again.
    std::set<std::pair<const WordSource*, std::vector<std::string>>> written;
    // How many texts of each field wrote a line read as meant.
    std::map<const WordSource*, int> linesRead;
    int typedCount = 0;
    int refusedCount = 0;
    int byReturnCount = 0;  // entries confirmed by Return
    // Whether the last text's Apply was refused.
    bool lastRefused = false;
    // Rows an entry edits, confirmed as shown (OkAsShown), rather than typed.
    bool okAsShown = false;
    // Every field typed with values at their limits (LimitTexts), each
    // refused or written into a file the server's version takes.
    bool limits = false;
    // How each entry field's texts were confirmed and came out: by Return
    // or a click, refused or not.
    std::map<const WordSource*, std::set<std::pair<bool, bool>>> presses;

    // The rows of the group the test types: a number box's only with values
    // at their limits.
    bool Takes(const FieldLine& line) const { return GetParam().takes(line) && (limits || !line.limitsOnly); }

    // Sets a control as a user would: clicks a button, chooses a combo
    // box's item or a tab.
    bool Prepare(QWidget& form, const std::string& step, std::size_t n = 0)
    {
        if (step.ends_with("#")) {
            auto* combo = form.findChild<QComboBox*>(QString::fromStdString(step.substr(0, step.size() - 1)));
            if (!combo || combo->count() <= static_cast<int>(n))
                return false;
            combo->setCurrentIndex(static_cast<int>(n));
            Pump();
            return true;
        }
        const std::size_t equals = step.find('=');
        const QString name = QString::fromStdString(step.substr(0, equals));
        if (equals == std::string::npos) {
            auto* button = form.findChild<QAbstractButton*>(name);
            if (!button || !button->isEnabled())
                return false;
            if (!button->isCheckable() || !button->isChecked())
                button->click();
            Pump();
            return true;
        }
        const QString item = QString::fromStdString(step.substr(equals + 1));
        if (auto* tabs = form.findChild<QTabWidget*>(name)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i).remove('&') == item) {
                    tabs->setCurrentIndex(i);
                    Pump();
                    return true;
                }
            return false;
        }
        if (auto* list = form.findChild<QListWidget*>(name)) {
            const QList<QListWidgetItem*> found = list->findItems(item, Qt::MatchExactly);
            if (found.isEmpty())
                return false;
            list->setCurrentItem(found.front());
            Pump();
            return true;
        }
        auto* combo = form.findChild<QComboBox*>(name);
        const int index = combo ? combo->findText(item) : -1;
        if (index < 0)
            return false;
        combo->setCurrentIndex(index);
        Pump();
        return true;
    }

    // The fields' dialog reached through the hops from `form`, handed to
    // `fill`; each dialog on the way is closed with its OK once the next has
    // closed. False (with a fault) when a hop fails.
    bool Reach(QWidget& form, const std::vector<DialogHop>& hops, std::size_t hop,
               const std::function<void(QWidget& fields)>& fill, const std::string& where)
    {
        if (hop == hops.size()) {
            fill(form);
            return true;
        }
        auto* button = form.findChild<QAbstractButton*>(QLatin1String(hops[hop].button));
        if (hops[hop].firstRowOf && !ChooseFirstRow(form, hops[hop].firstRowOf, faults)) {
            faults.push_back(where + ": no row of " + hops[hop].firstRowOf + " to edit");
            return false;
        }
        if (!button || !button->isVisible() || !button->isEnabled()) {
            faults.push_back(where + ": no button " + hops[hop].button + " to press");
            return false;
        }
        bool reached = false;
        bool stayedOpen = false;
        const bool opened = ClickForDialog(
            *button,
            [&](QDialog& dialog) {
                if (dialog.objectName() != QLatin1String(hops[hop].dialog)) {
                    faults.push_back(where + ": " + hops[hop].button + " opened " + dialog.objectName().toStdString());
                    return;
                }
                reached = Reach(dialog, hops, hop + 1, fill, where);
                // The fields' own dialog was answered by `fill`.
                if (reached && hop + 1 < hops.size() && dialog.isVisible())
                    if (auto* ok = dialog.findChild<QAbstractButton*>(QLatin1String(hops[hop].okButton)))
                        ok->click();
            },
            stayedOpen);
        if (!opened)
            faults.push_back(where + ": " + hops[hop].button + " opened no dialog");
        return opened && reached;
    }

    // The line's first row (StoredEntryLines) edited, its entry confirmed
    // with nothing touched, and applied: nothing said, not a byte changed.
    // What each field showed as Apache reads it goes to Apache to confirm.
    void OkAsShown(QWidget& form, std::size_t lineNo, const std::function<void()>& apply, const std::string& where)
    {
        const FieldLine& line = kFieldLines[lineNo];
        std::vector<DialogHop> hops = line.hops;
        hops.back().button = line.edit;
        hops.back().firstRowOf = line.rows;
        const std::string what = where + " " + line.directive + " (edited, nothing touched)";
        const std::string before = WorkingCopyText();
        const std::size_t asked = messages.size();
        bool confirmed = false;
        const auto confirm = [&](QWidget& fields) {
            // This line's place among the lines an entry edits.
            const auto place = std::count_if(kFieldLines.begin(), kFieldLines.begin() + static_cast<std::ptrdiff_t>(lineNo),
                                             [](const FieldLine& each) { return each.edit != nullptr; });
            const std::string stored = StoredEntryLines()[static_cast<std::size_t>(place)];
            const std::vector<std::string> words = Written(stored).words;
            for (std::size_t i = 0; i < line.sources.size() && i < words.size(); ++i) {
                if (!ShowsAsRead(line.sources[i]))
                    continue;
                auto* box = fields.findChild<QWidget*>(QLatin1String(line.sources[i].field));
                if (!box) {
                    faults.push_back(what + ": no " + line.sources[i].field);
                    continue;
                }
                readings.push_back({what + " " + line.sources[i].field, TrimWhiteSpace(words[i]), ControlText(box)});
            }
            // Every other entry by Return in its first field, as the user
            // may confirm what an entry shows.
            const auto typed = std::find_if(line.sources.begin(), line.sources.end(),
                                            [](const WordSource& each) { return each.field != nullptr; });
            auto* first = fields.findChild<QWidget*>(QLatin1String(typed->field));
            if (place % 2 == 1 && first)
                PressReturn(*first, what);
            else if (auto* ok = fields.findChild<QAbstractButton*>(QLatin1String(hops.back().okButton)))
                ok->click();
            Pump();
            confirmed = !fields.isVisible();
        };
        if (!Reach(form, hops, 0, confirm, what))
            return;
        if (!confirmed)
            faults.push_back(what + ": the entry stayed open");
        apply();
        ++typedCount;
        for (std::size_t i = asked; i < messages.size(); ++i)
            faults.push_back(what + ": said " + messages[i].text);
        if (WorkingCopyText() != before)
            faults.push_back(what + ": changed the file: " + ChangedBytes(before, WorkingCopyText()));
    }

    // Return pressed where the user typed: a real key to the field, which
    // the dialog's default button takes. An editable box's choices stay as
    // they were, as on a click.
    void PressReturn(QWidget& box, const std::string& what)
    {
        auto* combo = qobject_cast<QComboBox*>(&box);
        box.setFocus();
        const int choices = combo ? combo->count() : 0;
        QTest::keyClick(&box, Qt::Key_Return);
        if (combo && combo->count() != choices)
            faults.push_back(what + ": Return: " + box.objectName().toStdString() + " took " +
                             std::to_string(combo->count() - choices) + " choice(s)");
    }

    // Confirms an entry by Return in the first of `boxes` (each with what
    // was typed into it) or a click on its OK, one path: a text refused
    // there says one message and keeps the entry open with every text as
    // typed; one taken closes it.
    void ConfirmEntry(QWidget& fields, const char* okButton, const std::vector<std::pair<QWidget*, std::string>>& boxes,
                      bool byReturn, const std::string& what)
    {
        QWidget* box = boxes.front().first;
        const std::string& typed = boxes.front().second;
        const bool noDefault = kNoDefaultButton.count(fields.objectName().toStdString()) > 0;
        if (HasDefaultButton(fields) == noDefault)
            faults.push_back(what + ": the entry " + (noDefault ? "has" : "has no") + " default button");
        const std::size_t asked = messages.size();
        // Where no button is the default, Return in a field presses none:
        // the entry stays open, silent, until its OK is clicked.
        if (noDefault) {
            PressReturn(*box, what);
            Pump();
            if (messages.size() != asked || !fields.isVisible())
                faults.push_back(what + ": Return pressed a button of an entry with no default button");
        }
        if (byReturn)
            PressReturn(*box, what);
        else if (auto* ok = fields.findChild<QAbstractButton*>(QLatin1String(okButton)))
            ok->click();
        Pump();
        const auto said = std::count_if(messages.begin() + static_cast<std::ptrdiff_t>(asked), messages.end(),
                                        [](const auto& message) { return message.buttons == MsgButtons::Ok; });
        if (said == 0) {
            if (messages.size() == asked && fields.isVisible() && !(noDefault && TrimWhiteSpace(typed).empty()))
                faults.push_back(what + ": the entry stayed open, nothing said");
            return;
        }
        if (said > 1)
            faults.push_back(what + ": the entry said " + std::to_string(said) + " messages");
        if (!fields.isVisible()) {
            faults.push_back(what + ": the entry said " + messages[asked].text + " and closed");
            return;
        }
        for (const auto& [each, text] : boxes)
            if (ControlText(each) != text)
                faults.push_back(what + ": the refused entry's " + each->objectName().toStdString() + " shows " +
                                 ::testing::PrintToString(ControlText(each)));
    }

    // Each field of the line, typed with every text and applied by `apply`.
    void ProbeLine(QWidget& form, std::size_t lineNo, const std::function<void()>& apply, const std::string& where)
    {
        const FieldLine& line = kFieldLines[lineNo];
        // The walk of another page of the sheet may have left edits (a row
        // moved) that its Apply writes: written first, so that a value
        // refused here is seen to change nothing.
        if (limits)
            apply();
        for (std::size_t source = 0; source < line.sources.size(); ++source) {
            if (!line.sources[source].field)
                continue;
            const std::vector<FieldText> texts = limits ? LimitTexts(line) : TextsFor(line.sources[source]);
            // An entry is confirmed by Return in the field just typed for
            // every other text of each end (read, refused, empty), by a click
            // on its OK for the rest: both presses meet texts of every end.
            std::map<FieldReading::End, int> ofEnd;
            for (std::size_t n = 0; n < texts.size(); ++n)
                TypeOne(form, lineNo, source, texts[n], n, apply, where,
                        ofEnd[texts[n].For(line.sources[source].kind).end]++ % 2 == 0);
            // A refused form keeps what was typed (a list editor the page
            // keeps, across its openings too): the field's plain text mends
            // it, so that the next line starts from a form that writes.
            if (lastRefused)
                TypeOne(form, lineNo, source, PlainText(line.sources[source], texts.size()), texts.size(), apply,
                        where, false);
        }
    }

    static FieldText PlainText(const WordSource& source, std::size_t n)
    {
        const std::string plain = Numbered(source.plain, n);
        std::vector<std::string> listed;
        for (const std::string_view word : ConfigWords(plain))
            listed.emplace_back(word);
        return FieldText{plain, Reads({plain}), Reads(std::move(listed))};
    }

    // Types the text into the field (the line's other fields their plain
    // texts), applies, and judges what came of it. An entry (the dialog the
    // hops end at, whose OK takes the fields) is confirmed by Return in the
    // typed field when `byReturn`, else by a click on its OK.
    void TypeOne(QWidget& form, std::size_t lineNo, std::size_t sourceNo, const FieldText& text, std::size_t n,
                 const std::function<void()>& apply, const std::string& where, bool byReturn)
    {
        const FieldLine& line = kFieldLines[lineNo];
        const WordSource& source = line.sources[sourceNo];
        // Values at their limits edit the row the last one wrote, when it wrote
        // one (the list may hold none).
        const bool editing = line.edit && n % 2 == 1 && !(limits && lastRefused);
        const bool entry = !line.hops.empty() && !line.save;
        byReturn = byReturn && entry && !kNoDefaultButton.count(line.hops.back().dialog);
        const std::string what = where + " " + line.directive + " " + source.field + (editing ? " (edited)" : "") +
                                 (byReturn ? " (Return)" : "") + " [" + text.typed + "]";
        const std::string before = WorkingCopyText();
        std::size_t asked = messages.size();
        bool typed = false;
        const auto fill = [&](QWidget& fields) {
            // What a form says as it opens (the host wizard on lines Apache
            // reads otherwise) is no answer to the text.
            asked = messages.size();
            for (const char* step : line.prepareFields)
                if (!Prepare(fields, step, n))
                    faults.push_back(what + ": cannot " + step);
            if (line.inPlaceAdd) {
                typed = TypeInPlace(fields, line, source, text.typed, what);
                if (typed && line.save)
                    if (auto* save = fields.findChild<QAbstractButton*>(QLatin1String(line.save)))
                        save->click();
                Pump();
                return;
            }
            // The field typed first, then the others beside it.
            std::vector<std::pair<QWidget*, std::string>> boxes;
            for (const WordSource& other : line.sources) {
                if (!other.field)
                    continue;
                auto* box = fields.findChild<QWidget*>(QLatin1String(other.field));
                if (!box || !box->isVisible() || !box->isEnabled()) {
                    faults.push_back(what + ": " + other.field + " is not there to type into");
                    return;
                }
                const std::string typedText = &other == &source ? text.typed : Numbered(other.plain, n);
                if (limits)
                    TypeAsTheUser(*box, typedText);
                else
                    TypeInto(*box, typedText);
                boxes.insert(&other == &source ? boxes.begin() : boxes.end(), {box, typedText});
            }
            typed = true;
            if (line.save) {
                auto* save = fields.findChild<QAbstractButton*>(QLatin1String(line.save));
                if (save && save->isEnabled())
                    save->click();
                Pump();
            } else if (entry) {
                ConfirmEntry(fields, line.hops.back().okButton, boxes, byReturn, what);
            }
        };
        std::vector<DialogHop> hops = line.hops;
        if (editing) {
            hops.back().button = line.edit;
            hops.back().firstRowOf = line.rows;
        }
        if (!Reach(form, hops, 0, fill, what) || !typed)
            return;
        apply();
        ++typedCount;
        const std::size_t found = faults.size();
        if (limits)
            JudgeLimit(line, sourceNo, text, before, asked, what);
        else
            Judge(line, sourceNo, text, n, before, asked, what);
        // A row typed in place that the Apply refused stays in its list, where
        // it would refuse every later Apply: it goes, as the user would take it.
        if (lastRefused && line.inPlaceRemove && line.hops.empty())
            if (auto* remove = form.findChild<QAbstractButton*>(QLatin1String(line.inPlaceRemove));
                remove && remove->isEnabled()) {
                remove->click();
                Pump();
            }
        if (entry)
            presses[&source].insert({byReturn, lastRefused});
        byReturnCount += byReturn ? 1 : 0;
        // A line found wrong here is this text's to answer for: the files
        // written after it are checked without it.
        if (faults.size() != found)
            for (const std::string& added : NewLines(before, WorkingCopyText()))
                suspect.insert(added);
    }

    // A quote left open, or quotes around nothing or white space alone, are
    // refused in the one rule's words wherever they are typed: a box's, or
    // an entry's, whose field must hold a value. A log format says its own.
    static bool SaysTheRule(const WordSource& source, const std::string& typed, const std::vector<std::string>& said)
    {
        if (source.kind == FieldKind::Format)
            return true;
        std::vector<std::string> misquoted;
        const auto note = [&](std::string_view text) {
            try {
                OneWordMeant(text);
            } catch (const MisquotedValue& refused) {
                misquoted.push_back(refused.what());
                misquoted.push_back(refused.InAnEntry());
            }
        };
        const std::string trimmed = TrimWhiteSpace(typed);
        if (source.kind == FieldKind::Words)
            for (const std::string_view word : ConfigWords(trimmed))
                note(word);
        else
            note(typed);
        if (misquoted.empty())
            return true;
        return std::any_of(said.begin(), said.end(), [&](const std::string& message) {
            return std::any_of(misquoted.begin(), misquoted.end(),
                               [&](const std::string& why) { return message.starts_with(why); });
        });
    }

    // Adds a row to the list of `source` in place and types `typed` into its
    // editor as the user does, Return ending the edit.
    bool TypeInPlace(QWidget& fields, const FieldLine& line, const WordSource& source, const std::string& typed,
                     const std::string& what)
    {
        auto* add = fields.findChild<QAbstractButton*>(QLatin1String(line.inPlaceAdd));
        auto* list = fields.findChild<QTreeWidget*>(QLatin1String(source.field));
        if (!add || !add->isEnabled() || !list) {
            faults.push_back(what + ": no " + line.inPlaceAdd + " to add a row to " + source.field);
            return false;
        }
        add->click();
        Pump();
        QLineEdit* editor = nullptr;
        for (QLineEdit* each : list->findChildren<QLineEdit*>())
            if (each->isVisible())
                editor = each;
        if (!editor) {
            faults.push_back(what + ": " + line.inPlaceAdd + " opened no editor in " + source.field);
            return false;
        }
        TypeAsTheUser(*editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        Pump();
        return true;
    }

    // A value at its limits: refused (a message said, the file as it was),
    // or the file written goes to the server's httpd -t at the end; for a
    // directive of a module the shared build lacks, the documented syntax
    // says whether the value may be written (kDocumented).
    void JudgeLimit(const FieldLine& line, std::size_t sourceNo, const FieldText& text, const std::string& before,
                    std::size_t asked, const std::string& what)
    {
        const WordSource& source = line.sources[sourceNo];
        const std::string after = WorkingCopyText();
        std::vector<std::string> said;
        for (std::size_t i = asked; i < messages.size(); ++i)
            if (messages[i].buttons == MsgButtons::Ok)
                said.push_back(messages[i].text);
        lastRefused = !said.empty();
        const auto documented = std::find_if(std::begin(kDocumented), std::end(kDocumented), [&](const auto& each) {
            return source.field == std::string_view(each.field) && text.typed == each.typed;
        });
        const char verdict = documented == std::end(kDocumented) ? '-'
                             : std::string_view(GetParam().apache) == "1.3" ? documented->apache13
                                                                             : documented->apache20;
        if (lastRefused) {
            if (after != before)
                faults.push_back(what + ": said " + ::testing::PrintToString(said) + " and changed the file: " +
                                 ChangedBytes(before, after));
            else if (std::any_of(said.begin(), said.end(), [](const std::string& each) { return each.starts_with("Error"); }))
                faults.push_back(what + ": failed: " + ::testing::PrintToString(said));
            else if (verdict == 'T')
                faults.push_back(what + ": refused, though Apache " + GetParam().apache + " takes it: said " +
                                 ::testing::PrintToString(said));
            else
                ++refusedCount;
            return;
        }
        if (after == before)
            return;
        const std::vector<std::string> added = NewLines(before, after);
        files.push_back({what, after, added});
        const bool wroteIt = std::any_of(added.begin(), added.end(), [&](const std::string& each) {
            const WrittenLine written = Written(each);
            return EqualsNoCase(written.name, line.directive) &&
                   std::any_of(written.words.begin(), written.words.end(), [&](const std::string& word) {
                       return UnquotedParameter(TrimWhiteSpace(word)) == text.typed ||
                              TrimWhiteSpace(word) == text.typed;
                   });
        });
        if (verdict == 'R' && wroteIt)
            faults.push_back(what + ": wrote " + ::testing::PrintToString(added) + ", which Apache " +
                             GetParam().apache + " refuses");
    }

    // Each file written goes to httpd -t of each of `versions`, with the
    // lines of directives its build lacks made comments: it must take it.
    void ExpectFilesTakenBy(const std::vector<std::string>& versions)
    {
        TempProgramFolder checks;
        for (const std::string& version : versions) {
            const std::set<std::string> known = OldApacheDirectives(version);
            std::vector<std::string> texts;
            std::vector<std::string> paths;
            for (std::size_t i = 0; i < files.size(); ++i) {
                std::set<std::string> others = suspect;
                for (const std::string& own : files[i].added)
                    others.erase(own);
                texts.push_back(CheckableBy(files[i].file, known, others));
                paths.push_back(checks.PathOf("check-" + version + "-" + std::to_string(i) + ".conf"));
                checks.Write("check-" + version + "-" + std::to_string(i) + ".conf", texts.back());
            }
            // The line Apache names in a file, as the check file holds it.
            const auto named = [&](std::size_t i, const std::string& output) -> std::string {
                const std::size_t at = output.find("Syntax error on line ");
                if (at == std::string::npos)
                    return {};
                const std::vector<std::string> lines = FilledLines(texts[i]);
                const std::size_t number = std::stoul(output.substr(at + 21));
                return number >= 1 && number <= lines.size() ? lines[number - 1] : std::string();
            };
            // A line an earlier text wrote, and failed for there, fails every
            // file after it: it is taken out of them all and they are asked
            // again, so each file answers for its own lines.
            const auto excuse = [&](std::size_t i, const std::string& output) {
                const std::string line = named(i, output);
                if (line.empty() || line.starts_with("# ") ||
                    std::find(files[i].added.begin(), files[i].added.end(), line) != files[i].added.end())
                    return false;
                for (std::size_t j = 0; j < texts.size(); ++j) {
                    if (std::find(files[j].added.begin(), files[j].added.end(), line) != files[j].added.end())
                        continue;
                    std::string& text = texts[j];
                    for (std::size_t at = text.find(line + "\r\n"); at != std::string::npos;
                         at = text.find(line + "\r\n", at + line.size() + 4))
                        if (at == 0 || text[at - 1] == '\n')
                            text.insert(at, "# ");
                    checks.Write("check-" + version + "-" + std::to_string(j) + ".conf", text);
                }
                return true;
            };
            for (const auto& [i, output] : FilesRefusedByOldApache(version, paths, excuse))
                ADD_FAILURE() << "Apache " << version << " refuses the file written for " << files[i].what << " ["
                              << named(i, output) << "]:\n" << output;
        }
    }

    void Judge(const FieldLine& line, std::size_t sourceNo, const FieldText& text, std::size_t n,
               const std::string& before, std::size_t asked, const std::string& what)
    {
        const WordSource& source = line.sources[sourceNo];
        const FieldReading& meant = text.For(source.kind);
        const std::string after = WorkingCopyText();
        std::vector<std::string> said;
        // Questions (add a port?) are answered, and are no refusal.
        for (std::size_t i = asked; i < messages.size(); ++i)
            if (messages[i].buttons == MsgButtons::Ok)
                said.push_back(messages[i].text);
        lastRefused = !said.empty();
        if (!said.empty()) {
            // A refusal says why in words of its own, not as a failed write.
            const bool failed = std::any_of(said.begin(), said.end(),
                                            [](const std::string& text) { return text.starts_with("Error"); });
            if (after != before)
                faults.push_back(what + ": said " + ::testing::PrintToString(said) + " and changed the file: " +
                                 ChangedBytes(before, after));
            else if (failed || (meant.end == FieldReading::End::Read && !written.count({&source, meant.words}) &&
                                !(source.hosts && HoldsColon(meant.words))))
                faults.push_back(what + ": refused, to be read as " + ::testing::PrintToString(meant.words) +
                                 ": said " + ::testing::PrintToString(said));
            else if (meant.end == FieldReading::End::Refused && !SaysTheRule(source, text.typed, said))
                faults.push_back(what + ": refused, not as every box refuses it: said " +
                                 ::testing::PrintToString(said));
            else if (std::find(source.refused.begin(), source.refused.end(), text.typed) != source.refused.end() &&
                     std::none_of(said.begin(), said.end(), [&](const std::string& message) {
                         return message.find(text.typed) != std::string::npos;
                     }))
                faults.push_back(what + ": refused without naming it: said " + ::testing::PrintToString(said));
            else
                ++refusedCount;
            return;
        }
        if (after != before)
            files.push_back({what, after, NewLines(before, after)});
        std::vector<WrittenLine> lines;
        for (const std::string& added : NewLines(before, after))
            if (WrittenLine written = Written(added); EqualsNoCase(written.name, line.directive))
                lines.push_back(std::move(written));
        if (meant.end == FieldReading::End::Refused) {
            faults.push_back(what + ": not refused: wrote " + ::testing::PrintToString(NewLines(before, after)));
            return;
        }
        // A text that means what the line holds already changes nothing.
        if (lines.empty() && after == before && meant.end == FieldReading::End::Read)
            for (const std::string& held : FilledLines(after))
                if (WrittenLine written = Written(held); EqualsNoCase(written.name, line.directive)) {
                    std::vector<std::pair<std::string, std::string>> read;
                    if (Matches(line, source, meant, n, written.words, read))
                        return;
                }
        if (lines.empty()) {
            if (meant.end == FieldReading::End::Read)
                faults.push_back(what + ": nothing written, nothing said" +
                                 (after != before ? "; the file changed: " + ChangedBytes(before, after) : ""));
            return;
        }
        // Nothing in a field: the line without its word where Apache takes
        // that, or with an empty word.
        if (meant.end == FieldReading::End::Empty && lines.size() == 1) {
            std::vector<std::pair<std::string, std::string>> read;
            const FieldReading none{FieldReading::End::Read, {}};
            const FieldReading emptyWord{FieldReading::End::Read, {""}};
            if (source.optional && Matches(line, source, none, n, lines.front().words, read))
                return;
            if (Matches(line, source, emptyWord, n, lines.front().words, read)) {
                for (const auto& [word, expected] : read)
                    readings.push_back({what, word, expected});
                return;
            }
            faults.push_back(what + ": wrote " + ::testing::PrintToString(NewLines(before, after)) +
                             " without its word");
            return;
        }
        if (lines.size() > 1) {
            faults.push_back(what + ": wrote " + std::to_string(lines.size()) + " lines of " + line.directive);
            return;
        }
        std::vector<std::pair<std::string, std::string>> read;
        if (!Matches(line, source, meant, n, lines.front().words, read)) {
            faults.push_back(what + ": wrote " + line.directive + " " + ::testing::PrintToString(lines.front().words) +
                             ", not the words " + ::testing::PrintToString(ExpectedWords(line, source, meant, n)) +
                             " meant");
            return;
        }
        for (const auto& [word, expected] : read)
            readings.push_back({what, word, expected});
        written.insert({&source, meant.words});
        ++linesRead[&source];
    }

    // The words the line's sources mean, in order, each with its source: a
    // fixed word or another field's plain text, or what the text typed into
    // `source` means; the rows before stand as one empty word.
    struct MeantWord {
        std::string word;
        const WordSource* source;
    };
    static std::vector<MeantWord> Expected(const FieldLine& line, const WordSource& source, const FieldReading& meant,
                                           std::size_t n)
    {
        std::vector<MeantWord> expected;
        for (const WordSource& each : line.sources) {
            if (each.rest)
                expected.push_back({"", &each});
            else if (&each != &source)
                expected.push_back({Numbered(each.plain, n), &each});
            else
                for (const std::string& word : meant.words)
                    expected.push_back({each.url && !HasUrlScheme(word) ? "http://" + word : word, &each});
        }
        return expected;
    }
    static std::vector<std::string> ExpectedWords(const FieldLine& line, const WordSource& source,
                                                  const FieldReading& meant, std::size_t n)
    {
        std::vector<std::string> words;
        for (const MeantWord& each : Expected(line, source, meant, n))
            words.push_back(each.source->rest ? "..." : each.word);
        return words;
    }

    // The written words stand for the sources: as many, a word the form
    // writes itself in any case ("*": any word), the rows before taking
    // what is left. Each written word of a field, with the word it must read
    // as, goes to `read`.
    static bool Matches(const FieldLine& line, const WordSource& source, const FieldReading& meant, std::size_t n,
                        const std::vector<std::string>& words, std::vector<std::pair<std::string, std::string>>& read)
    {
        const std::vector<MeantWord> expected = Expected(line, source, meant, n);
        const auto rest =
            std::find_if(expected.begin(), expected.end(), [](const MeantWord& each) { return each.source->rest; });
        const std::size_t head = static_cast<std::size_t>(rest - expected.begin());
        const std::size_t tail = rest == expected.end() ? 0 : static_cast<std::size_t>(expected.end() - rest - 1);
        if (rest == expected.end() ? words.size() != expected.size() : words.size() < head + tail)
            return false;
        const auto take = [&](std::size_t written, const MeantWord& meantWord) {
            if (meantWord.source->field) {
                read.emplace_back(words[written], meantWord.word);
                return true;
            }
            return meantWord.word == "*" || EqualsNoCase(TrimWhiteSpace(words[written]), meantWord.word);
        };
        for (std::size_t i = 0; i < head; ++i)
            if (!take(i, expected[i]))
                return false;
        for (std::size_t i = 0; i < tail; ++i)
            if (!take(words.size() - tail + i, expected[head + 1 + i]))
                return false;
        return true;
    }

    // Probes every row of the form not probed yet whose fields are there.
    void ProbeForm(QWidget& form, const std::string& name, const std::function<void()>& apply,
                   const std::string& where)
    {
        for (std::size_t lineNo = 0; lineNo < kFieldLines.size(); ++lineNo) {
            const FieldLine& line = kFieldLines[lineNo];
            if (name != line.form || linesDone.count(lineNo) || !Takes(line) || (okAsShown && !line.edit))
                continue;
            // A row is typed on the first form where it can be: its steps
            // there are possible (a directive the scope offers), and a field
            // of the form itself is enabled (a section's own boxes, a
            // directive of this Apache version).
            if (!std::all_of(line.prepare.begin(), line.prepare.end(),
                             [&](const char* step) { return Prepare(form, step); }))
                continue;
            if (line.hops.empty()) {
                const WordSource* first = nullptr;
                for (const WordSource& source : line.sources)
                    if (source.field && !first)
                        first = &source;
                auto* box = form.findChild<QWidget*>(QLatin1String(first->field));
                if (!box || !box->isVisibleTo(&form) || !box->isEnabled())
                    continue;
            } else if (limits) {
                // The server's version has no such directive: its button is
                // greyed out.
                auto* button = form.findChild<QAbstractButton*>(QLatin1String(line.hops.front().button));
                if (!button || !button->isEnabled())
                    continue;
            }
            linesDone.insert(lineNo);
            if (okAsShown)
                OkAsShown(form, lineNo, apply, where);
            else
                ProbeLine(form, lineNo, apply, where);
        }
    }

    // Notes the typing boxes a form shows, on each tab.
    void NoteBoxes(QWidget& form)
    {
        const auto note = [&] {
            for (QWidget* control : form.findChildren<QWidget*>()) {
                QWidget* box = TypingBox(control, form);
                const auto* line = qobject_cast<QLineEdit*>(box);
                if (box && (limits || !(line && IsNumberBox(*line))))
                    seen.insert(form.objectName().toStdString() + "." + box->objectName().toStdString());
            }
        };
        note();
        ForEachOtherTab(form, [&](const QString&) { note(); });
    }

    void SweepEveryForm(const std::string& conf = kFieldsConf)
    {
        AddServer("fields", conf, "Windows", GetParam().version);
        Start();
        std::vector<std::string> walkFaults;
        std::set<std::string> dialogs;
        FormWalk walk(
            [&](QWidget& form, const std::string& where) {
                NoteBoxes(form);
                auto* dialog = dynamic_cast<SettingsDialog*>(&form);
                if (!dialog || !dialog->ApplyButton() || !dialogs.insert(form.objectName().toStdString()).second)
                    return;
                QPushButton* applyButton = dialog->ApplyButton();
                ProbeForm(form, form.objectName().toStdString(),
                          [applyButton] {
                              applyButton->click();
                              Pump();
                          },
                          where);
            },
            walkFaults);
        VisitEveryPageOnce([&](PropertySheetWindow& sheet, int index, const SweepTarget& target,
                               const std::string& name) {
            auto* page = dynamic_cast<QWidget*>(sheet.Page(index));
            if (!page)
                return;
            const std::string where = target.kind + " " + name;
            ProbeForm(*page, name,
                      [&sheet] {
                          sheet.Apply();
                          Pump();
                      },
                      where);
            walk.Walk(*page, where, 3);
        });
        ExpectNoFaults(faults, walkFaults);
    }
};

TEST_P(EveryField, WritesWhatApacheReadsOrRefuses)
{
    SweepEveryForm();

    // Every row of the group met; every box met has a row.
    for (std::size_t lineNo = 0; lineNo < kFieldLines.size(); ++lineNo) {
        if (Takes(kFieldLines[lineNo])) {
            EXPECT_TRUE(linesDone.count(lineNo))
                << "not met: " << kFieldLines[lineNo].form << " " << kFieldLines[lineNo].directive;
        }
    }
    // No field passes on refusals alone: most of its texts meant to be read
    // are written.
    for (const FieldLine& line : kFieldLines)
        for (const WordSource& source : line.sources) {
            const std::vector<FieldText> texts = TextsFor(source);
            const auto meantToBeRead = std::count_if(texts.begin(), texts.end(), [&](const FieldText& text) {
                return text.For(source.kind).end == FieldReading::End::Read;
            });
            if (source.field && Takes(line) && linesRead[&source] * 2 < meantToBeRead)
                ADD_FAILURE() << line.form << " " << line.directive << " " << source.field << ": only "
                              << linesRead[&source] << " texts written as meant";
        }
    // Every entry field met both presses, each with a text refused and with
    // one taken.
    for (const FieldLine& line : kFieldLines) {
        if (line.hops.empty() || line.save || !Takes(line))
            continue;
        const bool returnPresses = !kNoDefaultButton.count(line.hops.back().dialog);
        for (const WordSource& source : line.sources) {
            if (!source.field)
                continue;
            for (const bool byReturn : {false, true}) {
                for (const bool refused : {false, true}) {
                    if (byReturn && !returnPresses)
                        continue;
                    EXPECT_TRUE(presses[&source].count({byReturn, refused}))
                        << line.form << " " << line.directive << " " << source.field << ": no text "
                        << (refused ? "refused" : "taken") << " on " << (byReturn ? "Return" : "a click");
                }
            }
        }
    }
    std::vector<std::string> rowless;
    const std::set<std::string> tabled = TabledBoxes();
    for (const std::string& box : seen)
        if (!tabled.count(box) && !kNoParameter.count(box))
            rowless.push_back(box);
    EXPECT_TRUE(rowless.empty()) << "boxes without a row: " << ::testing::PrintToString(rowless);

    std::cout << "[ fields   ] " << typedCount << " texts typed (" << byReturnCount << " by Return in an entry), "
              << refusedCount << " refused, "
              << readings.size() << " words to read, " << files.size() << " files written" << std::endl;
    if (!SharedApacheMissing().empty())
        return;
    // Each written word once.
    std::vector<WrittenValue> asked;
    std::set<std::pair<std::string, std::string>> once;
    for (const WrittenValue& value : readings)
        if (once.insert({value.written, value.expected}).second)
            asked.push_back(value);
    ExpectOldApacheReads(asked);
    ExpectFilesTakenBy(kOldApacheVersions);
}

// Every row an entry edits, stored with white space inside quotes at an end
// of each value the entry shows as Apache reads it: the entry shows that
// white space, and confirmed with nothing touched, keeps the file's bytes.
// Apache 1.3 and 2.0 read each value as shown, and take the file.
TEST_P(EveryField, AnEntryConfirmedAsShownKeepsTheFile)
{
    if (std::none_of(kFieldLines.begin(), kFieldLines.end(),
                     [this](const FieldLine& line) { return line.edit && Takes(line); }))
        return;
    okAsShown = true;
    SweepEveryForm(StoredEntriesConf());
    for (std::size_t lineNo = 0; lineNo < kFieldLines.size(); ++lineNo) {
        if (kFieldLines[lineNo].edit && Takes(kFieldLines[lineNo])) {
            EXPECT_TRUE(linesDone.count(lineNo))
                << "not met: " << kFieldLines[lineNo].form << " " << kFieldLines[lineNo].directive;
        }
    }
    if (!SharedApacheMissing().empty())
        return;
    ExpectOldApacheReads(readings);
    TempProgramFolder checks;
    for (const std::string& version : kOldApacheVersions) {
        checks.Write("check-" + version + ".conf", CheckableBy(StoredEntriesConf(), OldApacheDirectives(version)));
        for (const auto& [i, output] : FilesRefusedByOldApache(version, {checks.PathOf("check-" + version + ".conf")}))
            ADD_FAILURE() << "Apache " << version << " refuses the stored entries:\n" << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EveryField, ::testing::ValuesIn(kFieldGroups),
                         [](const auto& info) { return std::string(info.param.name); });

// Every field, number boxes included, typed with values at their limits
// (LimitTexts) on a 1.3 server and on a 2.0 server, each applied: the form
// refuses it, or that server's Apache takes the file written (its httpd -t,
// the lines of modules its build lacks judged by their documented syntax).
class LimitsOfEveryField : public EveryField {};

// The rows a 1.3 server offers no field for: directives 1.3 does not have,
// whose controls the catalogue greys out (or whose dialog's button it does).
const std::set<std::string> kNotOn13 = {
    "ISAPICacheFile",    "ISAPIFakeAsync",    "RequestHeader",           "AddInputFilter",
    "SSIStartTag",       "SSIEndTag",         "SSIErrorMsg",             "SSITimeFormat",
    "SSIUndefinedEcho",  "DeflateFilterNote", "DeflateBufferSize",       "DeflateCompressionLevel",
    "DeflateMemLevel",   "DeflateWindowSize", "ForceLanguagePriority",   "CharsetDefault",
};
// The rows a Windows 2.0 server offers no field for: the process numbers of
// the Unix modules it does not run.
const std::set<std::string> kNotOnWindows20 = {"StartServers", "MaxClients", "MinSpareServers", "MaxSpareServers"};

TEST_P(LimitsOfEveryField, EachValueIsRefusedOrTheServersApacheTakesTheFile)
{
    limits = true;
    SweepEveryForm();
    const bool apache13 = std::string_view(GetParam().apache) == "1.3";
    for (std::size_t lineNo = 0; lineNo < kFieldLines.size(); ++lineNo) {
        const FieldLine& line = kFieldLines[lineNo];
        if (!Takes(line) || (apache13 ? kNotOn13 : kNotOnWindows20).count(line.directive))
            continue;
        EXPECT_TRUE(linesDone.count(lineNo)) << "not met: " << line.form << " " << line.directive;
    }
    std::vector<std::string> rowless;
    const std::set<std::string> tabled = TabledBoxes();
    for (const std::string& box : seen)
        if (!tabled.count(box) && !kNoParameter.count(box))
            rowless.push_back(box);
    EXPECT_TRUE(rowless.empty()) << "boxes without a row: " << ::testing::PrintToString(rowless);
    std::cout << "[ limits   ] Apache " << GetParam().apache << ": " << typedCount << " values typed, " << refusedCount
              << " refused, " << files.size() << " files written" << std::endl;
    if (!SharedApacheMissing().empty())
        return;
    ExpectFilesTakenBy({GetParam().apache});
}

// Each group of rows on a 1.3 server and on a 2.0 server, each on a console
// of its own.
std::vector<FieldGroup> LimitGroups()
{
    std::vector<FieldGroup> groups;
    for (const auto& [version, apache] : {std::pair{"1.3.29", "1.3"}, std::pair{"2.0.49", "2.0"}})
        for (FieldGroup group : kFieldGroups) {
            group.version = version;
            group.apache = apache;
            groups.push_back(group);
        }
    return groups;
}

INSTANTIATE_TEST_SUITE_P(Rows, LimitsOfEveryField, ::testing::ValuesIn(LimitGroups()), [](const auto& info) {
    return std::string(info.param.name) + (std::string_view(info.param.apache) == "1.3" ? "On13" : "On20");
});

}  // namespace
}  // namespace corvale::test::every_field_test
