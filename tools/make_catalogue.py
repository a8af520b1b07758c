#!/usr/bin/env python3
"""Writes data/Corvale.dll, the directive catalogue delivered beside Corvale.

Run from anywhere: python3 tools/make_catalogue.py
The catalogue is XML text despite its extension. Keep it ASCII: the console reads
it byte for byte and checksums it.

Each row of the table: name, module, contexts, versions, syntax, default, values,
description.
  contexts  letters: s server config, v virtual host, d directory, h .htaccess
  versions  "" when the directive works in every Apache version the connection
            wizard offers; "A+" from A on; "A-B" from A to B; "1.x", "1.3", "2.0"
            a whole series. Versions the wizard does not offer are rounded up to
            the next one it does.
  default   the parameter text only (what the Extended Properties page pre-fills)

A directive is marked supported when Corvale edits it with a control of its own;
those names are kept in tests/data/control_tags.txt, which the tests also read.
"""

import os
import re
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUTPUT = os.path.join(ROOT, "data", "Corvale.dll")
SUPPORTED_LIST = os.path.join(ROOT, "tests", "data", "control_tags.txt")

# The Apache versions the connection wizard offers, in its order: read from
# the one list the program itself uses.
VERSIONS_HEADER = os.path.join(ROOT, "src", "common", "ApacheVersions.h")


def read_wizard_versions():
    with open(VERSIONS_HEADER, encoding="ascii") as header:
        text = header.read()
    body = text[text.index("kApacheVersions"):]
    body = body[body.index("{") + 1:body.index("}")]
    return re.findall(r'"([^"]+)"', body)


WIZARD_VERSIONS = read_wizard_versions()

ROWS = []


def R(name, module, contexts, versions, syntax, default, values, description):
    ROWS.append((name, module, contexts, versions, syntax, default, values, description))


ONOFF = "On | Off"

# --- core -------------------------------------------------------------------
R("AcceptFilter", "core", "s", "1.3.22-1.3.29", "AcceptFilter On|Off", "On", ONOFF,
  "Turns on the BSD accept filter optimisation, which lets the kernel hold a connection until a request has arrived. It only has an effect on systems that offer SO_ACCEPTFILTER, such as FreeBSD.")
R("AcceptMutex", "mpm_common", "s", "1.3.21+", "AcceptMutex Default|method", "Default",
  "Default | flock | fcntl | sysvsem | pthread | posixsem | uslock | os2sem | tpfcore | none",
  "Chooses the locking method the server children use to take turns accepting new connections. Which methods exist depends on how the server was built; Default lets the build pick.")
R("AcceptPathInfo", "core", "svdh", "2.0.30+", "AcceptPathInfo On|Off|Default", "Default", "On | Off | Default",
  "Decides whether a request naming an existing file followed by extra path information (PATH_INFO) is accepted or refused with a 404 error. Default leaves the choice to the handler serving the file.")
R("AccessConfig", "core", "sv", "1.x", "AccessConfig file-path|directory-path", "conf/access.conf", "a file or folder path relative to ServerRoot",
  "Names a further configuration file that the server reads after the ResourceConfig file; /dev/null (nul on Windows) turns it off. Apache 2.0 dropped it in favour of Include.")
R("AccessFileName", "core", "sv", "", "AccessFileName filename [filename] ...", ".htaccess", "one or more file names",
  "Sets the names of the per-directory configuration files the server looks for in every folder on the way to a document. Only folders whose AllowOverride permits it are searched.")
R("AddDefaultCharset", "core", "svdh", "1.3.12+", "AddDefaultCharset On|Off|charset", "Off", "On | Off | a character set name",
  "Adds a character set to the Content-Type of responses that carry none. On means iso-8859-1; a name such as utf-8 picks another.")
R("AddModule", "core", "s", "1.2-1.3.29", "AddModule module [module] ...", "", "module source names such as mod_alias.c",
  "Activates modules that are compiled into the server or loaded but not active, typically after ClearModuleList. The order of the lines sets the modules' priority.")
R("AddOutputFilterByType", "core", "svdh", "2.0.33+", "AddOutputFilterByType filter[;filter...] MIME-type [MIME-type] ...", "", "filter names and MIME types",
  "Runs the named output filters on every response whose content type is one of those listed, for instance DEFLATE for text/html.")
R("AllowEncodedSlashes", "core", "sv", "2.0.46+", "AllowEncodedSlashes On|Off", "Off", ONOFF,
  "Lets URLs carry encoded slashes (%2F) in their path. When Off, such requests are refused with a 404 error.")
R("AllowOverride", "core", "d", "", "AllowOverride All|None|directive-type [directive-type] ...", "All",
  "All | None | AuthConfig | FileInfo | Indexes | Limit | Options",
  "Chooses which groups of directives a .htaccess file may override in a folder. None makes the server ignore .htaccess files there altogether.")
R("AuthName", "core", "dh", "", "AuthName auth-domain", "", "a realm name, quoted when it holds blanks",
  "Names the authorisation realm that the browser shows when it asks for a user name and password. It works together with AuthType and Require.")
R("AuthType", "core", "dh", "", "AuthType Basic|Digest", "", "Basic | Digest",
  "Selects the kind of user authentication for a folder: Basic sends the password almost in the clear, Digest sends a hash of it.")
R("BindAddress", "core", "s", "1.x", "BindAddress *|IP-address|domain-name", "*", "* | an IP address | a host name",
  "Restricts a standalone server to one address of the machine instead of all of them. Listen does the same with more control and replaces it in Apache 2.0.")
R("BS2000Account", "mpm_common", "s", "1.3+", "BS2000Account account", "", "a BS2000 account name",
  "Sets the account under which the unprivileged server user runs on BS2000 hosts. It has no meaning on other systems.")
R("CGICommandArgs", "core", "dh", "1.3.24-1.3.29", "CGICommandArgs On|Off", "On", ONOFF,
  "Decides whether a query string without an equals sign is passed to CGI scripts as command line arguments. Turning it off protects scripts that do not expect such arguments.")
R("CGIMapExtension", "core", "dh", "2.0", "CGIMapExtension cgi-path .extension", "", "an interpreter path and a file extension",
  "Names the interpreter that runs CGI scripts with a given file extension. It is used on NetWare only.")
R("ClearModuleList", "core", "s", "1.2-1.3.29", "ClearModuleList", "", "no parameters",
  "Empties the server's built-in list of active modules, so that AddModule lines can set up the list anew.")
R("ContentDigest", "core", "svdh", "", "ContentDigest On|Off", "Off", ONOFF,
  "Adds a Content-MD5 header with a checksum of the body to responses served from static files. The checksum is computed for every request, which costs time.")
R("CoreDumpDirectory", "mpm_common", "s", "", "CoreDumpDirectory directory-path", "", "a folder path",
  "Sets the folder the server changes to before it dumps core after a crash. By default it is the ServerRoot, which the server user usually cannot write.")
R("DefaultType", "core", "svdh", "", "DefaultType MIME-type", "text/plain", "a MIME type",
  "Gives the content type sent for files whose type cannot be worked out from their name.")
R("DocumentRoot", "core", "sv", "", "DocumentRoot directory-path", "/usr/local/apache/htdocs", "a folder path",
  "Sets the folder from which the server delivers documents; the path of a request is appended to it unless an alias applies.")
R("EBCDICConvert", "core", "svdh", "1.3.19-1.3.29", "EBCDICConvert On|Off[=direction] extension [extension] ...", "", "On | Off, optionally =In, =Out or =InOut, then file extensions",
  "On EBCDIC machines, decides by file extension whether documents are converted between EBCDIC and ASCII when they are sent or received.")
R("EBCDICConvertByType", "core", "svdh", "1.3.19-1.3.29", "EBCDICConvertByType On|Off[=direction] MIME-type [MIME-type] ...", "", "On | Off, optionally =In, =Out or =InOut, then MIME types",
  "On EBCDIC machines, decides by content type whether documents are converted between EBCDIC and ASCII.")
R("EBCDICKludge", "core", "svdh", "1.3.19-1.3.29", "EBCDICKludge On|Off", "Off", ONOFF,
  "Keeps the conversion rules of Apache 1.3.0 to 1.3.18 on EBCDIC machines, where a type of the form text/x-ascii-subtype marks a document as ASCII already.")
R("EnableExceptionHook", "mpm_common", "s", "2.0.49", "EnableExceptionHook On|Off", "Off", ONOFF,
  "Lets modules run an exception hook after a child process has crashed, for instance to log what led to the crash.")
R("EnableMMAP", "core", "svdh", "2.0", "EnableMMAP On|Off", "On", ONOFF,
  "Allows the server to map files into memory when it reads them for delivery. Turn it off for files on network file systems.")
R("EnableSendfile", "core", "svdh", "2.0.44+", "EnableSendfile On|Off", "On", ONOFF,
  "Allows the server to hand files to the kernel's sendfile support instead of reading them itself. Turn it off where sendfile is unreliable, such as on some network file systems.")
R("ErrorDocument", "core", "svdh", "", "ErrorDocument error-code document", "", "an HTTP status code, then a local URL, an external URL or a quoted message",
  "Replaces the server's built-in response for an HTTP error with a message of your own, a local page or a redirection to another URL.")
R("ErrorLog", "core", "sv", "", "ErrorLog file-path|syslog[:facility]", "logs/error_log", "a file path, a pipe to a program, or syslog",
  "Names the file where the server writes its error messages. A path starting with a pipe sends them to a program, and syslog hands them to the system logger.")
R("FileETag", "core", "svdh", "1.3.23+", "FileETag component ...", "INode MTime Size", "INode | MTime | Size | All | None, each optionally with + or -",
  "Chooses which file attributes make up the ETag header of static files: the inode number, the modification time and the size.")
R("ForceType", "core", "dh", "", "ForceType MIME-type", "", "a MIME type",
  "Makes every file in the enclosing section be served with the given content type, whatever its name. In Apache 1.3 it belongs to mod_mime.")
R("Group", "mpm_common", "sv", "", "Group unix-group", "#-1", "a group name or # followed by a group number",
  "Names the group the server children run as once the server has started. In a virtual host of Apache 1.3 it sets the group for suEXEC.")
R("HostnameLookups", "core", "svd", "", "HostnameLookups On|Off|Double", "Off", "On | Off | Double",
  "Turns on reverse DNS lookups of client addresses so that host names appear in logs and CGI variables. Double also checks the name forward again.")
R("IdentityCheck", "core", "svd", "", "IdentityCheck On|Off", "Off", ONOFF,
  "Asks the client machine's identd service for the remote user name of each connection and logs it. It slows every request down.")
R("Include", "core", "svd", "1.3+", "Include file-path|directory-path", "", "a file or folder path, wildcards allowed in 2.0",
  "Reads further configuration files at this point of the configuration. A folder includes every file in it.")
R("KeepAlive", "core", "sv", "", "KeepAlive On|Off", "On", ONOFF,
  "Allows persistent connections, over which a client sends several requests without reconnecting. Apache 1.1 took a number of requests instead of On.")
R("KeepAliveTimeout", "core", "sv", "", "KeepAliveTimeout seconds", "15", "a number of seconds",
  "Sets how many seconds the server waits for the next request on a persistent connection before it closes it.")
R("LimitInternalRecursion", "core", "sv", "1.3.28+", "LimitInternalRecursion number [number]", "10", "one or two numbers",
  "Limits how deeply internal redirects and nested subrequests may chain, which stops configuration loops from running away.")
R("LimitRequestBody", "core", "svdh", "1.3.2+", "LimitRequestBody bytes", "0", "0 (unlimited) to 2147483647 bytes",
  "Sets the largest request body, in bytes, the server accepts from a client. 0 means no limit.")
R("LimitRequestFields", "core", "s", "1.3.2+", "LimitRequestFields number", "100", "0 (unlimited) to 32767",
  "Limits how many header fields a client request may carry, which guards against some denial of service attacks.")
R("LimitRequestFieldSize", "core", "s", "1.3.2+", "LimitRequestFieldSize bytes", "8190", "0 to 8190 bytes",
  "Limits the size in bytes of any single header field of a client request.")
R("LimitRequestLine", "core", "s", "1.3.2+", "LimitRequestLine bytes", "8190", "0 to 8190 bytes",
  "Limits the length in bytes of the request line (method, URL and protocol) a client may send.")
R("LimitXMLRequestBody", "core", "svdh", "2.0", "LimitXMLRequestBody bytes", "1000000", "0 (unlimited) or a number of bytes",
  "Limits the size of an XML request body, such as the bodies of WebDAV requests. 0 means no limit.")
R("Listen", "mpm_common", "s", "", "Listen [IP-address:]port", "", "a port, or an address, a colon and a port",
  "Makes the server accept connections on a port, optionally only on one address. Several Listen lines open several ports; Apache 2.0 needs at least one.")
R("ListenBacklog", "mpm_common", "s", "1.2+", "ListenBacklog backlog", "511", "a number of connections",
  "Sets the length of the queue of connections that wait to be accepted. The operating system may lower it.")
R("LockFile", "mpm_common", "s", "", "LockFile file-path", "logs/accept.lock", "a file path",
  "Names the lock file used when the server serialises accepting connections with fcntl or flock. It must lie on a local disk.")
R("LogLevel", "core", "sv", "1.3+", "LogLevel level", "warn", "emerg | alert | crit | error | warn | notice | info | debug",
  "Sets how much detail goes into the error log: only messages of this level or a more severe one are written.")
R("MaxClients", "mpm_common", "s", "", "MaxClients number", "256", "a number of connections",
  "Limits how many requests the server handles at the same time; further connections wait in the queue.")
R("MaxKeepAliveRequests", "core", "sv", "1.2+", "MaxKeepAliveRequests number", "100", "0 (unlimited) or a number of requests",
  "Limits how many requests one persistent connection may carry; 0 allows any number.")
R("MaxMemFree", "mpm_common", "s", "2.0", "MaxMemFree KBytes", "0", "a number of kilobytes",
  "Sets how many kilobytes of free memory each memory allocator may keep before it gives memory back to the system. 0 keeps everything.")
R("MaxRequestsPerChild", "mpm_common", "s", "", "MaxRequestsPerChild number", "10000", "0 (unlimited) or a number of requests",
  "Sets how many requests a child process serves before it exits and is replaced, which limits the effect of memory leaks. 0 means never.")
R("MaxRequestsPerThread", "beos", "s", "2.0", "MaxRequestsPerThread number", "0", "0 (unlimited) or a number of requests",
  "On BeOS, sets how many requests a thread serves before it exits and is replaced.")
R("MaxSpareServers", "prefork", "s", "", "MaxSpareServers number", "10", "a number of processes",
  "Sets the largest number of idle child processes; when more are idle, the server stops some of them.")
R("MaxSpareThreads", "mpm_common", "s", "2.0", "MaxSpareThreads number", "", "a number of threads",
  "Sets the largest number of idle threads for threaded servers; when more are idle, the server stops some. The default depends on the server model.")
R("MaxThreads", "mpm_netware", "s", "2.0", "MaxThreads number", "2048", "a number of threads",
  "On NetWare, sets the largest number of worker threads the server runs.")
R("MaxThreadsPerChild", "perchild", "s", "2.0", "MaxThreadsPerChild number", "64", "a number of threads",
  "With the perchild server model, sets the largest number of threads a child process may run.")
R("MinSpareServers", "prefork", "s", "", "MinSpareServers number", "5", "a number of processes",
  "Sets the smallest number of idle child processes; when fewer are idle, the server starts more.")
R("MinSpareThreads", "mpm_common", "s", "2.0", "MinSpareThreads number", "", "a number of threads",
  "Sets the smallest number of idle threads for threaded servers; when fewer are idle, the server starts more. The default depends on the server model.")
R("NameVirtualHost", "core", "s", "1.3+", "NameVirtualHost addr[:port]", "", "an IP address or *, optionally with a port",
  "Declares an address on which virtual hosts are told apart by the host name the client asks for, rather than by address.")
R("NumServers", "perchild", "s", "2.0", "NumServers number", "2", "a number of processes",
  "With the perchild server model, sets how many child processes run at all times.")
R("Options", "core", "svdh", "", "Options [+|-]option [[+|-]option] ...", "All",
  "All | None | ExecCGI | FollowSymLinks | Includes | IncludesNOEXEC | Indexes | MultiViews | SymLinksIfOwnerMatch",
  "Switches server features on or off for a folder, such as running CGI scripts, following symbolic links, server-side includes and directory listings. A + or - before a word changes the inherited setting.")
R("PidFile", "mpm_common", "s", "", "PidFile file-path", "logs/httpd.pid", "a file path",
  "Names the file where the server writes the process number of its parent process.")
R("Port", "core", "s", "1.x", "Port number", "80", "1 to 65535",
  "Sets the port a standalone server listens on when no Listen line says otherwise, and the port used in URLs the server builds. Apache 2.0 replaced it with Listen and ServerName.")
R("ProtocolReqCheck", "core", "s", "1.3.27-1.3.29", "ProtocolReqCheck On|Off", "On", ONOFF,
  "Turns on strict checking of the protocol field of request lines; Off restores the lenient behaviour of earlier 1.3 releases.")
R("Require", "core", "dh", "", "Require entity-name [entity-name] ...", "", "user names | group names | valid-user | file-owner | file-group",
  "States which authenticated users may reach a resource: listed users, members of listed groups, or any valid user.")
R("ResourceConfig", "core", "sv", "1.x", "ResourceConfig file-path|directory-path", "conf/srm.conf", "a file or folder path relative to ServerRoot",
  "Names a further configuration file that the server reads after httpd.conf; /dev/null turns it off. Apache 2.0 dropped it in favour of Include.")
R("RLimitCPU", "core", "svdh", "1.2+", "RLimitCPU seconds|max [seconds|max]", "", "a number of seconds or max, for the soft and the hard limit",
  "Limits the processor time, in seconds, that processes started by the server children, such as CGI scripts, may use.")
R("RLimitMEM", "core", "svdh", "1.2+", "RLimitMEM bytes|max [bytes|max]", "", "a number of bytes or max, for the soft and the hard limit",
  "Limits the memory, in bytes, that processes started by the server children, such as CGI scripts, may use.")
R("RLimitNPROC", "core", "svdh", "1.2+", "RLimitNPROC number|max [number|max]", "", "a number of processes or max, for the soft and the hard limit",
  "Limits how many processes the user running CGI scripts may have at once.")
R("Satisfy", "core", "dh", "1.2+", "Satisfy Any|All", "All", "Any | All",
  "When both host access and user authentication apply, decides whether passing one of them is enough (Any) or both are needed (All).")
R("ScoreBoardFile", "mpm_common", "s", "", "ScoreBoardFile file-path", "logs/apache_status", "a file path",
  "Names the file the server children use to share their status, on systems that need one for that purpose.")
R("ScriptInterpreterSource", "core", "dh", "1.3.5+", "ScriptInterpreterSource Registry|Script", "Script", "Registry | Script | Registry-Strict (2.0)",
  "On Windows, chooses whether the interpreter for a CGI script comes from the #! line of the script or from the registry's association for its extension.")
R("SendBufferSize", "mpm_common", "s", "", "SendBufferSize bytes", "", "a number of bytes",
  "Sets the size of the TCP send buffer. A larger buffer can help on fast links with long delays.")
R("ServerAdmin", "core", "sv", "", "ServerAdmin email-address", "", "an e-mail address",
  "Gives the e-mail address that the server shows in the error messages it sends to clients.")
R("ServerAlias", "core", "v", "", "ServerAlias hostname [hostname] ...", "", "host names, wildcards allowed",
  "Lists further host names under which a name-based virtual host answers.")
R("ServerLimit", "mpm_common", "s", "2.0", "ServerLimit number", "", "a number of processes",
  "Sets the upper bound that MaxClients may be raised to while the server runs. Its default depends on the server model.")
R("ServerName", "core", "sv", "", "ServerName fully-qualified-domain-name[:port]", "", "a host name, optionally with a port",
  "Sets the host name, and in Apache 2.0 optionally the port, that the server uses to identify itself and in the URLs it builds.")
R("ServerPath", "core", "v", "", "ServerPath URL-path", "", "a URL path",
  "Gives a name-based virtual host a URL path under which clients that do not send a host name can still reach it.")
R("ServerRoot", "core", "s", "", "ServerRoot directory-path", "/usr/local/apache", "a folder path",
  "Sets the folder the server is installed in; relative paths of other directives are taken from there.")
R("ServerSignature", "core", "svdh", "1.3+", "ServerSignature On|Off|EMail", "Off", "On | Off | EMail",
  "Adds a line naming the server to the pages the server generates itself, such as error pages and listings. EMail adds a link to ServerAdmin.")
R("ServerTokens", "core", "s", "1.3+", "ServerTokens Prod|Min|OS|Full", "Full", "Prod | Min | OS | Full",
  "Controls how much the Server response header tells about the server: from the product name alone to its version, operating system and modules.")
R("ServerType", "core", "s", "1.x", "ServerType standalone|inetd", "standalone", "standalone | inetd",
  "Chooses whether the server runs as a daemon of its own or is started by inetd for every connection. Apache 2.0 dropped it.")
R("SetHandler", "core", "dh", "", "SetHandler handler-name", "", "a handler name such as cgi-script, server-status or None",
  "Makes every file in the enclosing section be processed by the named handler, whatever its name. In Apache 1.3 it belongs to mod_mime.")
R("SetInputFilter", "core", "svdh", "2.0", "SetInputFilter filter[;filter...]", "", "filter names separated by semicolons",
  "Runs the named filters on request bodies sent to the enclosing section.")
R("SetOutputFilter", "core", "svdh", "2.0", "SetOutputFilter filter[;filter...]", "", "filter names separated by semicolons",
  "Runs the named filters on every response from the enclosing section, for instance INCLUDES or DEFLATE.")
R("ShmemUIDisUser", "core", "s", "1.3.27-1.3.29", "ShmemUIDisUser On|Off", "Off", ONOFF,
  "Decides whether the server hands the ownership of its System V shared memory to the User and Group it runs as.")
R("StartServers", "mpm_common", "s", "", "StartServers number", "5", "a number of processes",
  "Sets how many child processes the server starts with; it adjusts the number to the load later on.")
R("StartThreads", "mpm_common", "s", "2.0", "StartThreads number", "", "a number of threads",
  "Sets how many threads the server starts with on the server models that use it; the default depends on the model.")
R("ThreadLimit", "mpm_common", "s", "2.0", "ThreadLimit number", "64", "a number of threads",
  "Sets the upper bound that ThreadsPerChild may be raised to while the server runs.")
R("ThreadsPerChild", "mpm_common", "s", "1.3+", "ThreadsPerChild number", "", "a number of threads",
  "Sets how many threads each child process runs. On Windows it limits how many requests the server handles at once.")
R("ThreadStackSize", "core", "s", "1.3", "ThreadStackSize bytes", "", "a number of bytes",
  "On NetWare, sets the stack size of the threads that serve requests.")
R("Timeout", "core", "s", "", "Timeout seconds", "300", "a number of seconds",
  "Sets how long the server waits for a client to send or acknowledge data before it gives up on the request.")
R("UseCanonicalName", "core", "svd", "1.3+", "UseCanonicalName On|Off|DNS", "On", "On | Off | DNS",
  "Decides how the server builds URLs that point back to itself: from ServerName and Port (On), from the host name the client sent (Off), or from a reverse lookup (DNS).")
R("User", "mpm_common", "sv", "", "User unix-userid", "#-1", "a user name or # followed by a user number",
  "Names the user the server children run as once the server has started. In a virtual host of Apache 1.3 it sets the user for suEXEC.")
R("VirtualHost", "core", "s", "", "<VirtualHost addr[:port] [addr[:port]] ...> ... </VirtualHost>", "", "IP addresses, host names, * or _default_, optionally with ports",
  "Encloses directives that apply only to requests arriving for one virtual host, chosen by address or by host name.")
R("Win32DisableAcceptEx", "mpm_winnt", "s", "2.0.49", "Win32DisableAcceptEx", "", "no parameters",
  "On Windows, makes the server accept connections with accept() instead of AcceptEx(), for systems where AcceptEx() misbehaves.")

# --- server models of Apache 2.0 -------------------------------------------------
R("AssignUserID", "perchild", "v", "2.0", "AssignUserID user-id group-id", "", "a user and a group",
  "With the perchild server model, ties a virtual host to the child processes that run as the given user and group.")
R("ChildPerUserID", "perchild", "s", "2.0", "ChildPerUserID user-id group-id num-children", "", "a user, a group and a number of processes",
  "With the perchild server model, sets how many child processes run as the given user and group.")

# --- mod_access --------------------------------------------------------------------
R("Allow", "mod_access", "dh", "", "Allow from all|host|env=env-variable [host|env=env-variable] ...", "",
  "all | host names | IP addresses | partial addresses | network/netmask | env=variable",
  "Lists the hosts that may reach the resource, by name, address, network or an environment variable that is set.")
R("Deny", "mod_access", "dh", "", "Deny from all|host|env=env-variable [host|env=env-variable] ...", "",
  "all | host names | IP addresses | partial addresses | network/netmask | env=variable",
  "Lists the hosts that are refused access to the resource, in the same forms as Allow.")
R("Order", "mod_access", "dh", "", "Order ordering", "Deny,Allow", "Deny,Allow | Allow,Deny | Mutual-failure",
  "Sets which of the Allow and Deny rules is checked first and so which one wins, and whether a host is admitted by default.")

# --- mod_actions -------------------------------------------------------------------
R("Action", "mod_actions", "svdh", "", "Action action-type cgi-script", "", "a handler name or MIME type, then a URL path of a CGI script",
  "Runs a CGI script for every file of a given handler or content type; the script receives the file's path.")
R("Script", "mod_actions", "svd", "", "Script method cgi-script", "", "an HTTP method such as PUT, then a URL path of a CGI script",
  "Runs a CGI script for every request that uses the given HTTP method. For GET it only applies when there is a query string.")

# --- mod_alias ----------------------------------------------------------------------
R("Alias", "mod_alias", "sv", "", "Alias URL-path file-path|directory-path", "", "a URL path, then a file or folder path",
  "Maps a URL path to a file or folder outside the DocumentRoot.")
R("AliasMatch", "mod_alias", "sv", "1.3+", "AliasMatch regex file-path|directory-path", "", "a regular expression, then a path that may use $1 to $9",
  "Maps URLs matching a regular expression to files or folders, using parts of the match in the target path.")
R("Redirect", "mod_alias", "svdh", "", "Redirect [status] URL-path URL", "", "permanent | temp | seeother | gone | a status code, then a URL path and a URL",
  "Sends clients asking for a URL path, and anything below it, to another URL with a redirection response.")
R("RedirectMatch", "mod_alias", "svdh", "1.3+", "RedirectMatch [status] regex URL", "", "a status, a regular expression, then a URL that may use $1 to $9",
  "Redirects requests whose URL matches a regular expression, building the target URL from parts of the match.")
R("RedirectPermanent", "mod_alias", "svdh", "1.2+", "RedirectPermanent URL-path URL", "", "a URL path and a URL",
  "Redirects a URL path to another URL with status 301, telling clients the move is permanent.")
R("RedirectTemp", "mod_alias", "svdh", "1.2+", "RedirectTemp URL-path URL", "", "a URL path and a URL",
  "Redirects a URL path to another URL with status 302, telling clients the move is temporary.")
R("ScriptAlias", "mod_alias", "sv", "", "ScriptAlias URL-path file-path|directory-path", "", "a URL path, then a file or folder path",
  "Maps a URL path to a folder like Alias and marks everything in it as CGI scripts to be run.")
R("ScriptAliasMatch", "mod_alias", "sv", "1.3+", "ScriptAliasMatch regex file-path|directory-path", "", "a regular expression, then a path that may use $1 to $9",
  "Maps URLs matching a regular expression to CGI scripts, using parts of the match in the target path.")

# --- mod_auth ------------------------------------------------------------------------
R("AuthAuthoritative", "mod_auth", "dh", "", "AuthAuthoritative On|Off", "On", ONOFF,
  "Decides whether a failed check against AuthUserFile is final (On) or lets other authentication modules have a try (Off).")
R("AuthGroupFile", "mod_auth", "dh", "", "AuthGroupFile file-path", "", "a file path",
  "Names the text file listing user groups, one group name followed by its members per line, that Require group checks against.")
R("AuthUserFile", "mod_auth", "dh", "", "AuthUserFile file-path", "", "a file path",
  "Names the password file, made with htpasswd, that holds the user names and encrypted passwords for Basic authentication.")

# --- mod_auth_anon -----------------------------------------------------------------
R("Anonymous", "mod_auth_anon", "dh", "", "Anonymous user [user] ...", "", "user names",
  "Lists the user names, such as anonymous or guest, that may log in without a password, FTP style.")
R("Anonymous_Authoritative", "mod_auth_anon", "dh", "", "Anonymous_Authoritative On|Off", "Off", ONOFF,
  "Decides whether a user name that is not an anonymous one is refused at once (On) or passed on to other authentication modules (Off).")
R("Anonymous_LogEmail", "mod_auth_anon", "dh", "", "Anonymous_LogEmail On|Off", "On", ONOFF,
  "Writes the password an anonymous user gave, normally an e-mail address, to the error log.")
R("Anonymous_MustGiveEmail", "mod_auth_anon", "dh", "", "Anonymous_MustGiveEmail On|Off", "On", ONOFF,
  "Refuses anonymous users who leave the password empty.")
R("Anonymous_NoUserID", "mod_auth_anon", "dh", "", "Anonymous_NoUserID On|Off", "Off", ONOFF,
  "Lets users log in anonymously with an empty user name.")
R("Anonymous_VerifyEmail", "mod_auth_anon", "dh", "", "Anonymous_VerifyEmail On|Off", "Off", ONOFF,
  "Checks that the password of an anonymous user looks like an e-mail address, holding at least an @ and a dot.")

# --- mod_auth_db --------------------------------------------------------------------
R("AuthDBAuthoritative", "mod_auth_db", "dh", "1.x", "AuthDBAuthoritative On|Off", "On", ONOFF,
  "Decides whether a failed check against the Berkeley DB files is final or lets other authentication modules have a try.")
R("AuthDBGroupFile", "mod_auth_db", "dh", "1.x", "AuthDBGroupFile file-path", "", "a file path",
  "Names the Berkeley DB file that lists the groups of each user.")
R("AuthDBUserFile", "mod_auth_db", "dh", "1.x", "AuthDBUserFile file-path", "", "a file path",
  "Names the Berkeley DB file that holds the user names and encrypted passwords.")

# --- mod_auth_dbm ------------------------------------------------------------------
R("AuthDBMAuthoritative", "mod_auth_dbm", "dh", "", "AuthDBMAuthoritative On|Off", "On", ONOFF,
  "Decides whether a failed check against the DBM files is final or lets other authentication modules have a try.")
R("AuthDBMGroupFile", "mod_auth_dbm", "dh", "", "AuthDBMGroupFile file-path", "", "a file path",
  "Names the DBM file that lists the groups of each user.")
R("AuthDBMType", "mod_auth_dbm", "dh", "2.0.30+", "AuthDBMType default|SDBM|GDBM|NDBM|DB", "default", "default | SDBM | GDBM | NDBM | DB",
  "Chooses the kind of database file the DBM password and group files are.")
R("AuthDBMUserFile", "mod_auth_dbm", "dh", "", "AuthDBMUserFile file-path", "", "a file path",
  "Names the DBM file that holds the user names and encrypted passwords.")

# --- mod_auth_digest ---------------------------------------------------------------
R("AuthDigestAlgorithm", "mod_auth_digest", "dh", "1.3.8+", "AuthDigestAlgorithm MD5|MD5-sess", "MD5", "MD5 | MD5-sess",
  "Chooses the hash algorithm used for Digest authentication. MD5-sess is not fully implemented.")
R("AuthDigestDomain", "mod_auth_digest", "dh", "1.3.8+", "AuthDigestDomain URI [URI] ...", "", "URLs",
  "Lists the URLs that share one Digest protection space, so a client can reuse the same credentials for them.")
R("AuthDigestFile", "mod_auth_digest", "dh", "", "AuthDigestFile file-path", "", "a file path",
  "Names the password file, made with htdigest, that holds the user names and hashed passwords for Digest authentication.")
R("AuthDigestGroupFile", "mod_auth_digest", "dh", "1.3.8+", "AuthDigestGroupFile file-path", "", "a file path",
  "Names the text file listing user groups for Digest authentication.")
R("AuthDigestNcCheck", "mod_auth_digest", "s", "1.3.8+", "AuthDigestNcCheck On|Off", "Off", ONOFF,
  "Makes the server check the nonce count sent by clients, which guards against replayed requests.")
R("AuthDigestNonceFormat", "mod_auth_digest", "dh", "1.3.8+", "AuthDigestNonceFormat format", "", "a format",
  "Chooses how the server builds the nonce values it sends; it is not implemented yet.")
R("AuthDigestNonceLifetime", "mod_auth_digest", "dh", "1.3.8+", "AuthDigestNonceLifetime seconds", "300", "a number of seconds; negative for never",
  "Sets how many seconds a server nonce stays valid before the client must authenticate again.")
R("AuthDigestQop", "mod_auth_digest", "dh", "1.3.8+", "AuthDigestQop none|auth|auth-int [auth|auth-int]", "auth", "none | auth | auth-int",
  "Chooses the quality of protection offered with Digest authentication: authentication only, or with an integrity check of the body.")
R("AuthDigestShmemSize", "mod_auth_digest", "s", "2.0", "AuthDigestShmemSize size", "1000", "a number of bytes, optionally with K or M",
  "Sets how much shared memory the server sets aside for tracking Digest clients.")

# --- mod_auth_ldap and mod_ldap ------------------------------------------------------
R("AuthLDAPAuthoritative", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPAuthoritative On|Off", "On", ONOFF,
  "Decides whether a failed LDAP check is final or lets other authentication modules have a try.")
R("AuthLDAPBindDN", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPBindDN distinguished-name", "", "an LDAP distinguished name",
  "Names the LDAP entry the server binds as while it searches for users; without it the search is anonymous.")
R("AuthLDAPBindPassword", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPBindPassword password", "", "a password",
  "Gives the password for AuthLDAPBindDN. Protect the configuration file, since the password stands in it in the clear.")
R("AuthLDAPCharsetConfig", "mod_auth_ldap", "s", "2.0.41+", "AuthLDAPCharsetConfig file-path", "", "a file path",
  "Names the file that maps language codes to character sets, used to convert user names before they are sent to the LDAP server.")
R("AuthLDAPCompareDNOnServer", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPCompareDNOnServer On|Off", "On", ONOFF,
  "Makes the LDAP server, not Apache, compare distinguished names for Require dn, which is more exact but slower.")
R("AuthLDAPDereferenceAliases", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPDereferenceAliases never|searching|finding|always", "Always", "never | searching | finding | always",
  "Decides when LDAP aliases are followed during searches.")
R("AuthLDAPEnabled", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPEnabled On|Off", "On", ONOFF,
  "Switches LDAP authentication off for a folder, for instance below one that uses it.")
R("AuthLDAPFrontPageHack", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPFrontPageHack On|Off", "Off", ONOFF,
  "Lets LDAP authentication work together with the FrontPage server extensions.")
R("AuthLDAPGroupAttribute", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPGroupAttribute attribute", "member uniquemember", "LDAP attribute names",
  "Names the LDAP attributes that list the members of a group; the line may be repeated.")
R("AuthLDAPGroupAttributeIsDN", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPGroupAttributeIsDN On|Off", "On", ONOFF,
  "Decides whether group membership is checked with the user's distinguished name (On) or with the user name as typed (Off).")
R("AuthLDAPRemoteUserIsDN", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPRemoteUserIsDN On|Off", "Off", ONOFF,
  "Sets the REMOTE_USER variable to the user's full distinguished name instead of the name the user typed.")
R("AuthLDAPUrl", "mod_auth_ldap", "dh", "2.0.41+", "AuthLDAPUrl url", "", "an ldap:// URL with host, base, attribute, scope and filter",
  "Gives the LDAP server and the search used to find users, as an LDAP URL.")
R("LDAPCacheEntries", "mod_ldap", "s", "2.0.41+", "LDAPCacheEntries number", "1024", "a number of entries; 0 turns the cache off",
  "Sets how many entries the shared cache of LDAP search and bind results may hold.")
R("LDAPCacheTTL", "mod_ldap", "s", "2.0.41+", "LDAPCacheTTL seconds", "600", "a number of seconds",
  "Sets how long an entry stays in the cache of LDAP search and bind results.")
R("LDAPOpCacheEntries", "mod_ldap", "s", "2.0.41+", "LDAPOpCacheEntries number", "1024", "a number of entries; 0 turns the cache off",
  "Sets how many results of LDAP compare operations the cache may hold.")
R("LDAPOpCacheTTL", "mod_ldap", "s", "2.0.41+", "LDAPOpCacheTTL seconds", "600", "a number of seconds",
  "Sets how long results of LDAP compare operations stay in the cache.")
R("LDAPSharedCacheSize", "mod_ldap", "s", "2.0.41+", "LDAPSharedCacheSize bytes", "102400", "a number of bytes",
  "Sets the size of the shared memory that holds the LDAP caches.")
R("LDAPTrustedCA", "mod_ldap", "s", "2.0.41+", "LDAPTrustedCA file-path", "", "a file path",
  "Names the file with the certificate authority that LDAP connections over SSL are checked against.")
R("LDAPTrustedCAType", "mod_ldap", "s", "2.0.41+", "LDAPTrustedCAType type", "", "DER_FILE | BASE64_FILE | CERT7_DB_PATH",
  "Tells the format of the file named by LDAPTrustedCA.")

# --- mod_autoindex -------------------------------------------------------------------
R("AddAlt", "mod_autoindex", "svdh", "", "AddAlt string file [file] ...", "", "a quoted text, then file names, extensions or wildcards",
  "Sets the alternative text shown instead of a file's icon in directory listings, chosen by file name.")
R("AddAltByEncoding", "mod_autoindex", "svdh", "", "AddAltByEncoding string MIME-encoding [MIME-encoding] ...", "", "a quoted text, then content encodings",
  "Sets the alternative text shown instead of a file's icon in directory listings, chosen by content encoding.")
R("AddAltByType", "mod_autoindex", "svdh", "", "AddAltByType string MIME-type [MIME-type] ...", "", "a quoted text, then MIME types",
  "Sets the alternative text shown instead of a file's icon in directory listings, chosen by content type.")
R("AddDescription", "mod_autoindex", "svdh", "", "AddDescription string file [file] ...", "", "a quoted text, then file names, extensions or wildcards",
  "Sets the description shown next to matching files in fancy directory listings.")
R("AddIcon", "mod_autoindex", "svdh", "", "AddIcon icon name [name] ...", "", "an icon URL or (alt,URL), then file names, extensions, ^^DIRECTORY^^ or ^^BLANKICON^^",
  "Chooses the icon shown next to files in fancy directory listings, by file name.")
R("AddIconByEncoding", "mod_autoindex", "svdh", "", "AddIconByEncoding icon MIME-encoding [MIME-encoding] ...", "", "an icon URL or (alt,URL), then content encodings",
  "Chooses the icon shown next to files in fancy directory listings, by content encoding.")
R("AddIconByType", "mod_autoindex", "svdh", "", "AddIconByType icon MIME-type [MIME-type] ...", "", "an icon URL or (alt,URL), then MIME types or wildcards",
  "Chooses the icon shown next to files in fancy directory listings, by content type.")
R("DefaultIcon", "mod_autoindex", "svdh", "", "DefaultIcon url-path", "", "a URL path",
  "Names the icon shown in fancy directory listings for files that no other icon rule matches.")
R("FancyIndexing", "mod_autoindex", "svdh", "", "FancyIndexing On|Off", "Off", ONOFF,
  "Turns on fancy directory listings with icons, sizes and dates. IndexOptions FancyIndexing is the preferred way to say this.")
R("HeaderName", "mod_autoindex", "svdh", "", "HeaderName filename", "", "a file name or URL path",
  "Names the file whose contents are put at the top of a directory listing.")
R("IndexIgnore", "mod_autoindex", "svdh", "", "IndexIgnore file [file] ...", "", "file names, extensions or wildcards",
  "Lists files to leave out of directory listings; each line adds to the list.")
R("IndexOptions", "mod_autoindex", "svdh", "", "IndexOptions [+|-]option [[+|-]option] ...", "",
  "FancyIndexing | FoldersFirst | IconsAreLinks | IconHeight | IconWidth | NameWidth | DescriptionWidth | ScanHTMLTitles | SuppressColumnSorting | SuppressDescription | SuppressHTMLPreamble | SuppressLastModified | SuppressSize | TrackModified | VersionSort | HTMLTable | IgnoreClient | SuppressIcon | SuppressRules | None",
  "Sets how directory listings look: fancy or plain, which columns appear, icon sizes, sorting and more.")
R("IndexOrderDefault", "mod_autoindex", "svdh", "1.3.4+", "IndexOrderDefault Ascending|Descending Name|Date|Size|Description", "Ascending Name", "Ascending | Descending, then Name | Date | Size | Description",
  "Sets the order in which fancy directory listings are sorted when the client asks for no particular order.")
R("ReadmeName", "mod_autoindex", "svdh", "", "ReadmeName filename", "", "a file name or URL path",
  "Names the file whose contents are put at the end of a directory listing.")

# --- mod_cache, mod_disk_cache, mod_mem_cache and the cache of mod_proxy 1.x ------------
R("CacheDefaultExpire", "mod_cache", "sv", "", "CacheDefaultExpire period", "", "seconds in 2.0 (default 3600), hours in 1.x (default 1)",
  "Sets how long a cached document that carries no expiry time and no modification date is kept. Apache 1.x counts hours, 2.0 seconds.")
R("CacheDirLength", "mod_disk_cache", "sv", "", "CacheDirLength length", "", "a number of characters (default 2 in 2.0, 1 in 1.x)",
  "Sets how many characters each subfolder name of the disk cache has.")
R("CacheDirLevels", "mod_disk_cache", "sv", "", "CacheDirLevels levels", "3", "a number of levels",
  "Sets how many levels of subfolders the disk cache uses.")
R("CacheDisable", "mod_cache", "sv", "2.0", "CacheDisable url-string", "", "a URL or URL path",
  "Keeps the cache from storing documents whose URL begins with the given text.")
R("CacheEnable", "mod_cache", "sv", "2.0", "CacheEnable cache-type url-string", "", "disk | mem | fd, then a URL or URL path",
  "Stores documents whose URL begins with the given text in the given kind of cache: on disk, in memory or as open file handles.")
R("CacheExpiryCheck", "mod_disk_cache", "sv", "2.0", "CacheExpiryCheck On|Off", "On", ONOFF,
  "Decides whether expiry times are respected when the disk cache is cleaned up.")
R("CacheForceCompletion", "mod_cache", "sv", "1.3.1+", "CacheForceCompletion percentage", "", "a percentage from 1 to 100 (default 60 in 2.0, 90 in 1.x)",
  "Sets how much of a document must have been received when the client breaks off for the server to finish loading it into the cache anyway.")
R("CacheGcClean", "mod_disk_cache", "sv", "2.0", "CacheGcClean hours url-string", "", "a number of hours, then a URL",
  "Sets how long unchanged files matching a URL stay in the disk cache before the cleanup removes them.")
R("CacheGcDaily", "mod_disk_cache", "sv", "2.0", "CacheGcDaily time", "", "a time of day such as 23:59",
  "Sets the time of day at which the disk cache is cleaned up every day.")
R("CacheGcInterval", "mod_disk_cache", "sv", "", "CacheGcInterval hours", "", "a number of hours",
  "Sets how often, in hours, the disk cache is cleaned up so that it stays below CacheSize.")
R("CacheGcMemUsage", "mod_disk_cache", "sv", "2.0", "CacheGcMemUsage KBytes", "", "a number of kilobytes",
  "Sets how much memory the cleanup of the disk cache may use.")
R("CacheGcUnused", "mod_disk_cache", "sv", "2.0", "CacheGcUnused hours url-string", "", "a number of hours, then a URL",
  "Sets how long files matching a URL may stay unused in the disk cache before the cleanup removes them.")
R("CacheIgnoreCacheControl", "mod_cache", "sv", "2.0", "CacheIgnoreCacheControl On|Off", "Off", ONOFF,
  "Serves documents from the cache even when the client asks for a fresh copy with no-cache headers.")
R("CacheIgnoreNoLastMod", "mod_cache", "sv", "2.0", "CacheIgnoreNoLastMod On|Off", "Off", ONOFF,
  "Caches documents even when they carry no Last-Modified date.")
R("CacheLastModifiedFactor", "mod_cache", "sv", "", "CacheLastModifiedFactor float", "0.1", "a decimal number",
  "Estimates an expiry time for cached documents without one, as this fraction of the time since the document last changed.")
R("CacheMaxExpire", "mod_cache", "sv", "", "CacheMaxExpire period", "", "seconds in 2.0 (default 86400), hours in 1.x (default 24)",
  "Sets the longest time a cached document is served without asking the origin server again, whatever its own expiry says. Apache 1.x counts hours, 2.0 seconds.")
R("CacheMaxFileSize", "mod_disk_cache", "sv", "2.0", "CacheMaxFileSize bytes", "1000000", "a number of bytes",
  "Sets the size of the largest document stored in the disk cache.")
R("CacheMinFileSize", "mod_disk_cache", "sv", "2.0", "CacheMinFileSize bytes", "1", "a number of bytes",
  "Sets the size of the smallest document stored in the disk cache.")
R("CacheRoot", "mod_disk_cache", "sv", "", "CacheRoot directory-path", "", "a folder path",
  "Names the folder where cached documents are stored on disk. Caching to disk is off until it is set.")
R("CacheSize", "mod_disk_cache", "sv", "", "CacheSize KBytes", "", "a number of kilobytes (default 1000000 in 2.0, 5 in 1.x)",
  "Sets how many kilobytes the disk cache should use; the periodic cleanup removes files to get back below it.")
R("CacheTimeMargin", "mod_disk_cache", "sv", "2.0", "CacheTimeMargin seconds", "", "a number of seconds",
  "Sets how long before its expiry a document is no longer stored in the disk cache.")
R("MCacheMaxObjectCount", "mod_mem_cache", "s", "2.0", "MCacheMaxObjectCount number", "1009", "a number of documents",
  "Sets how many documents the memory cache may hold.")
R("MCacheMaxObjectSize", "mod_mem_cache", "s", "2.0", "MCacheMaxObjectSize bytes", "10000", "a number of bytes",
  "Sets the size of the largest document stored in the memory cache.")
R("MCacheMaxStreamingBuffer", "mod_mem_cache", "s", "2.0", "MCacheMaxStreamingBuffer bytes", "100000", "a number of bytes",
  "Sets how much of a streamed response without a known length is buffered while deciding whether to cache it.")
R("MCacheMinObjectSize", "mod_mem_cache", "s", "2.0", "MCacheMinObjectSize bytes", "0", "a number of bytes",
  "Sets the size of the smallest document stored in the memory cache.")
R("MCacheRemovalAlgorithm", "mod_mem_cache", "s", "2.0", "MCacheRemovalAlgorithm LRU|GDSF", "GDSF", "LRU | GDSF",
  "Chooses which documents leave the memory cache first when it is full: the least recently used ones, or by a rule weighing size and cost.")
R("MCacheSize", "mod_mem_cache", "s", "2.0", "MCacheSize KBytes", "100", "a number of kilobytes",
  "Sets how many kilobytes of memory the memory cache may use.")
R("NoCache", "mod_proxy", "sv", "1.x", "NoCache word|host|domain [word|host|domain] ...", "", "* | host names | domains | words in URLs",
  "Keeps the proxy from caching documents from the listed hosts or domains; * turns caching off.")

# --- mod_cern_meta -------------------------------------------------------------------
R("MetaDir", "mod_cern_meta", "sdh", "", "MetaDir directory", ".web", "a folder name",
  "Names the subfolder that holds the meta files, with extra HTTP headers for the files beside it.")
R("MetaFiles", "mod_cern_meta", "sdh", "1.3+", "MetaFiles On|Off", "Off", ONOFF,
  "Switches the handling of CERN meta files on or off for a folder.")
R("MetaSuffix", "mod_cern_meta", "sdh", "", "MetaSuffix suffix", ".meta", "a file name suffix",
  "Sets the ending of the meta file names; a file's meta file is its name followed by this suffix.")

# --- mod_cgi, mod_cgid ----------------------------------------------------------------
R("ScriptLog", "mod_cgi", "sv", "1.2+", "ScriptLog file-path", "", "a file path",
  "Names a log file for debugging CGI scripts, which receives the requests and output of scripts that fail. Nothing is logged without it.")
R("ScriptLogBuffer", "mod_cgi", "sv", "1.2+", "ScriptLogBuffer bytes", "1024", "a number of bytes",
  "Limits how many bytes of each request body sent to a script are recorded in the script log.")
R("ScriptLogLength", "mod_cgi", "sv", "1.2+", "ScriptLogLength bytes", "10385760", "a number of bytes",
  "Limits the size of the script log; once it is reached, nothing more is written to it.")
R("ScriptSock", "mod_cgid", "s", "2.0", "ScriptSock file-path", "logs/cgisock", "a file path",
  "Names the socket through which the server talks to the CGI daemon of threaded Unix servers.")

# --- mod_charset_lite --------------------------------------------------------------
R("CharsetDefault", "mod_charset_lite", "svdh", "2.0", "CharsetDefault charset", "", "a character set name",
  "Names the character set that documents are converted to before they are sent.")
R("CharsetOptions", "mod_charset_lite", "svdh", "2.0", "CharsetOptions option [option] ...", "DebugLevel=0 NoImplicitAdd", "ImplicitAdd | NoImplicitAdd | DebugLevel=n",
  "Tunes the character set conversion, for instance whether its filter is added on its own and how much it logs.")
R("CharsetSourceEnc", "mod_charset_lite", "svdh", "2.0", "CharsetSourceEnc charset", "", "a character set name",
  "Names the character set that documents are stored in on the server, for conversion to CharsetDefault.")

# --- mod_dav, mod_dav_fs -------------------------------------------------------------
R("Dav", "mod_dav", "d", "2.0", "Dav On|Off|provider-name", "Off", "On | Off | a provider name",
  "Turns on WebDAV for a folder, so that clients can create, change and lock files over HTTP.")
R("DavDepthInfinity", "mod_dav", "svd", "2.0", "DavDepthInfinity On|Off", "Off", ONOFF,
  "Allows WebDAV PROPFIND requests with Depth: Infinity, which can walk a whole tree at once.")
R("DavLockDB", "mod_dav_fs", "sv", "2.0", "DavLockDB file-path", "", "a file path without extension",
  "Names the database file where the file system WebDAV provider keeps its locks.")
R("DavMinTimeout", "mod_dav", "svd", "2.0", "DavMinTimeout seconds", "0", "a number of seconds",
  "Sets the shortest time a WebDAV lock is granted for, whatever shorter time the client asks for.")

# --- mod_deflate -----------------------------------------------------------------------
R("DeflateBufferSize", "mod_deflate", "sv", "2.0", "DeflateBufferSize bytes", "8096", "a number of bytes",
  "Sets how many bytes are compressed at a time by the DEFLATE filter.")
R("DeflateCompressionLevel", "mod_deflate", "sv", "2.0.45+", "DeflateCompressionLevel level", "", "1 (fastest) to 9 (smallest)",
  "Sets how hard the DEFLATE filter compresses: higher levels give smaller output and cost more processor time.")
R("DeflateFilterNote", "mod_deflate", "sv", "2.0", "DeflateFilterNote [type] notename", "", "Input | Output | Ratio (from 2.0.45), then a note name",
  "Stores the compression ratio, or the sizes before and after compression, in a note that the access log can record.")
R("DeflateMemLevel", "mod_deflate", "sv", "2.0", "DeflateMemLevel value", "9", "1 to 9",
  "Sets how much memory zlib may use for compression, from 1 (least) to 9 (most).")
R("DeflateWindowSize", "mod_deflate", "sv", "2.0", "DeflateWindowSize value", "15", "1 to 15",
  "Sets the size of the compression window of zlib, from 1 to 15; larger windows compress better.")

# --- mod_dir, mod_echo, mod_env, mod_example ----------------------------------------
R("DirectoryIndex", "mod_dir", "svdh", "", "DirectoryIndex local-url [local-url] ...", "index.html", "file names or local URLs",
  "Lists the files the server looks for, in order, when a request names a folder; the first one found is served.")
R("ProtocolEcho", "mod_echo", "sv", "2.0", "ProtocolEcho On|Off", "", ONOFF,
  "Turns on a demonstration protocol that sends everything a client writes back to it.")
R("PassEnv", "mod_env", "svdh", "", "PassEnv env-variable [env-variable] ...", "", "environment variable names",
  "Passes the named environment variables of the server's own environment on to CGI scripts and SSI pages.")
R("SetEnv", "mod_env", "svdh", "", "SetEnv env-variable value", "", "a variable name and a value",
  "Sets an environment variable that is passed to CGI scripts and SSI pages.")
R("UnsetEnv", "mod_env", "svdh", "", "UnsetEnv env-variable [env-variable] ...", "", "environment variable names",
  "Removes the named variables from the environment passed to CGI scripts and SSI pages.")
R("Example", "mod_example", "svdh", "1.2+", "Example", "", "no parameters",
  "Turns on the demonstration handler of mod_example for a folder; it shows which module callbacks ran.")

# --- mod_expires ------------------------------------------------------------------------
R("ExpiresActive", "mod_expires", "svdh", "", "ExpiresActive On|Off", "Off", ONOFF,
  "Switches the sending of Expires and Cache-Control headers on or off for the documents of a scope.")
R("ExpiresByType", "mod_expires", "svdh", "", "ExpiresByType MIME-type <code>seconds", "", "a MIME type, then A or M and a number of seconds, or an interval in quotes",
  "Sets the expiry time for documents of one content type, counted from the client's access (A) or the file's modification (M).")
R("ExpiresDefault", "mod_expires", "svdh", "", "ExpiresDefault <code>seconds", "", "A or M and a number of seconds, or an interval such as \"access plus 1 month\"",
  "Sets the expiry time for documents that no ExpiresByType line covers.")

# --- mod_ext_filter ------------------------------------------------------------------------
R("ExtFilterDefine", "mod_ext_filter", "s", "2.0", "ExtFilterDefine filtername parameters", "", "a filter name, then mode=, cmd=, intype=, outtype=, PreservesContentLength",
  "Defines a filter that runs an outside program and passes content through it.")
R("ExtFilterOptions", "mod_ext_filter", "d", "2.0", "ExtFilterOptions option [option] ...", "DebugLevel=0 NoLogStderr", "DebugLevel=n | LogStderr | NoLogStderr",
  "Tunes the external filters of a folder: how much they log and whether their error output goes to the error log.")

# --- mod_file_cache ---------------------------------------------------------------------------
R("CacheFile", "mod_file_cache", "s", "2.0", "CacheFile file-path [file-path] ...", "", "file paths",
  "Opens the listed files at start-up and keeps their handles open, so that they are served faster.")
R("MMapFile", "mod_file_cache", "s", "1.3+", "MMapFile file-path [file-path] ...", "", "file paths",
  "Maps the listed static files into memory at start-up, so that they are served faster. Changes to them need a restart. In Apache 1.3 it belongs to mod_mmap_static.")

# --- mod_headers ----------------------------------------------------------------------
R("Header", "mod_headers", "svdh", "1.2+", "Header set|append|add|unset|echo header [value]", "", "set | append | add | unset | echo (2.0), then a header name and a value",
  "Sets, appends to, adds or removes an HTTP header of the responses the server sends.")
R("RequestHeader", "mod_headers", "svdh", "2.0", "RequestHeader set|append|add|unset header [value]", "", "set | append | add | unset, then a header name and a value",
  "Sets, appends to, adds or removes an HTTP header of incoming requests before other modules see them.")

# --- mod_imap -------------------------------------------------------------------------------
R("ImapBase", "mod_imap", "svdh", "", "ImapBase map|referer|URL", "http://servername/", "map | referer | a URL",
  "Sets the base against which relative URLs in image map files are resolved.")
R("ImapDefault", "mod_imap", "svdh", "", "ImapDefault error|nocontent|map|referer|URL", "nocontent", "error | nocontent | map | referer | a URL",
  "Sets what happens when a click on an image map matches no area of the map file.")
R("ImapMenu", "mod_imap", "svdh", "", "ImapMenu none|formatted|semiformatted|unformatted", "formatted", "none | formatted | semiformatted | unformatted",
  "Sets how the menu of choices looks that an image map shows when it is requested without coordinates.")

# --- mod_include -------------------------------------------------------------------------
R("SSIEndTag", "mod_include", "sv", "2.0.30+", "SSIEndTag tag", "-->", "a text",
  "Changes the text that ends a server-side include element.")
R("SSIErrorMsg", "mod_include", "svdh", "2.0.30+", "SSIErrorMsg message", "[an error occurred while processing this directive]", "a text",
  "Changes the message put into a page where a server-side include element fails.")
R("SSIStartTag", "mod_include", "sv", "2.0.30+", "SSIStartTag tag", "<!--#", "a text",
  "Changes the text that starts a server-side include element.")
R("SSITimeFormat", "mod_include", "svdh", "2.0.30+", "SSITimeFormat formatstring", "%A, %d-%b-%Y %H:%M:%S %Z", "a strftime format",
  "Changes how server-side includes print dates.")
R("SSIUndefinedEcho", "mod_include", "svdh", "2.0.34+", "SSIUndefinedEcho string", "(none)", "a text",
  "Changes what an echo element prints for a variable that is not set.")
R("XBitHack", "mod_include", "svdh", "", "XBitHack On|Off|Full", "Off", "On | Off | Full",
  "Treats text/html files with the user execute bit set as server-side include pages; Full also uses the group execute bit to send a Last-Modified date.")

# --- mod_info, mod_isapi -------------------------------------------------------------------
R("AddModuleInfo", "mod_info", "sv", "1.3+", "AddModuleInfo module-name string", "", "a module source name such as mod_deflate.c, then a text",
  "Adds a text of your own to what the server-info page shows about a module.")
R("ISAPIAppendLogToErrors", "mod_isapi", "svdh", "1.3.13+", "ISAPIAppendLogToErrors On|Off", "Off", ONOFF,
  "Writes the log requests of ISAPI extensions to the server's error log.")
R("ISAPIAppendLogToQuery", "mod_isapi", "svdh", "1.3.13+", "ISAPIAppendLogToQuery On|Off", "On", ONOFF,
  "Appends the log requests of ISAPI extensions to the query field that the access log records.")
R("ISAPICacheFile", "mod_isapi", "sv", "2.0", "ISAPICacheFile file-path [file-path] ...", "", "paths of ISAPI .dll files",
  "Loads the listed ISAPI extensions when the server starts and keeps them loaded until it stops.")
R("ISAPIFakeAsync", "mod_isapi", "svdh", "2.0", "ISAPIFakeAsync On|Off", "Off", ONOFF,
  "Pretends to support asynchronous calls of ISAPI extensions, for extensions that insist on them.")
R("ISAPILogNotSupported", "mod_isapi", "svdh", "1.3.13+", "ISAPILogNotSupported On|Off", "Off", ONOFF,
  "Logs every request of an ISAPI extension for a feature the server does not offer, which helps find problems.")
R("ISAPIReadAheadBuffer", "mod_isapi", "svdh", "1.3.13+", "ISAPIReadAheadBuffer size", "49152", "a number of bytes",
  "Sets how many bytes of a request body are handed to an ISAPI extension when it is called; it must read the rest itself.")

# --- mod_log_agent, mod_log_config, mod_log_referer --------------------------------------
R("AgentLog", "mod_log_agent", "sv", "1.x", "AgentLog file-path|pipe", "logs/agent_log", "a file path or a pipe to a program",
  "Names a file where the User-Agent header of every request is logged. CustomLog does this in Apache 2.0.")
R("BufferedLogs", "mod_log_config", "s", "2.0.41+", "BufferedLogs On|Off", "Off", ONOFF,
  "Collects log entries in memory and writes them in batches instead of one by one.")
R("CookieLog", "mod_log_config", "sv", "", "CookieLog file-path", "", "a file path",
  "Names a file for logging the tracking cookies of requests. It remains for older configurations; CustomLog is preferred.")
R("CustomLog", "mod_log_config", "sv", "1.2+", "CustomLog file|pipe format|nickname [env=[!]environment-variable]", "", "a file or pipe, a quoted format or a nickname, optionally env=variable",
  "Writes an access log in a format of your choice, optionally only for requests where an environment variable is set.")
R("LogFormat", "mod_log_config", "sv", "", "LogFormat format|nickname [nickname]", "%h %l %u %t \"%r\" %>s %b", "a quoted format, optionally followed by a nickname",
  "Defines the format of access log entries, or gives a format a nickname for use with CustomLog.")
R("RefererIgnore", "mod_log_referer", "sv", "1.x", "RefererIgnore string [string] ...", "", "texts",
  "Leaves referring pages whose URL contains one of the texts out of the referer log.")
R("RefererLog", "mod_log_referer", "sv", "1.x", "RefererLog file-path|pipe", "logs/referer_log", "a file path or a pipe to a program",
  "Names a file where the Referer header of every request is logged. CustomLog does this in Apache 2.0.")
R("TransferLog", "mod_log_config", "sv", "", "TransferLog file|pipe", "", "a file path or a pipe to a program",
  "Writes an access log in the format of the most recent LogFormat without a nickname, or in the common log format.")

# --- mod_mime, mod_mime_magic ------------------------------------------------------------
R("AddCharset", "mod_mime", "svdh", "1.3.10+", "AddCharset charset extension [extension] ...", "", "a character set name, then file extensions",
  "Ties file extensions to a character set, which is sent with the content type and used in content negotiation.")
R("AddEncoding", "mod_mime", "svdh", "", "AddEncoding MIME-enc extension [extension] ...", "", "an encoding such as x-gzip, then file extensions",
  "Ties file extensions to a content encoding, such as compression, that the client must undo.")
R("AddHandler", "mod_mime", "svdh", "", "AddHandler handler-name extension [extension] ...", "", "a handler name, then file extensions",
  "Ties file extensions to a handler that processes such files, for instance cgi-script.")
R("AddInputFilter", "mod_mime", "svdh", "2.0.26+", "AddInputFilter filter[;filter...] extension [extension] ...", "", "filter names, then file extensions",
  "Runs the named filters on request bodies sent to files with the given extensions.")
R("AddLanguage", "mod_mime", "svdh", "", "AddLanguage MIME-lang extension [extension] ...", "", "a language code such as en, then file extensions",
  "Ties file extensions to a content language, used in content negotiation.")
R("AddOutputFilter", "mod_mime", "svdh", "2.0.26+", "AddOutputFilter filter[;filter...] extension [extension] ...", "", "filter names, then file extensions",
  "Runs the named filters on the responses for files with the given extensions.")
R("AddType", "mod_mime", "svdh", "", "AddType MIME-type extension [extension] ...", "", "a MIME type, then file extensions",
  "Ties file extensions to a content type, adding to or overriding the types file.")
R("DefaultLanguage", "mod_mime", "svdh", "1.3.4+", "DefaultLanguage MIME-lang", "", "a language code",
  "Gives the content language for files whose extensions name none.")
R("ModMimeUsePathInfo", "mod_mime", "d", "2.0.41+", "ModMimeUsePathInfo On|Off", "Off", ONOFF,
  "Applies the extension rules of mod_mime to the extra path information of a URL as well as to the file name.")
R("MultiviewsMatch", "mod_mime", "svdh", "2.0.26+", "MultiviewsMatch Any|NegotiatedOnly|Filters|Handlers [Handlers|Filters]", "NegotiatedOnly", "Any | NegotiatedOnly | Filters | Handlers",
  "Decides which kinds of file extensions MultiViews may take into account when it looks for a match.")
R("RemoveCharset", "mod_mime", "vdh", "2.0", "RemoveCharset extension [extension] ...", "", "file extensions",
  "Undoes character set ties made for the given extensions in an enclosing scope.")
R("RemoveEncoding", "mod_mime", "vdh", "1.3.13+", "RemoveEncoding extension [extension] ...", "", "file extensions",
  "Undoes content encoding ties made for the given extensions in an enclosing scope.")
R("RemoveHandler", "mod_mime", "vdh", "1.3.4+", "RemoveHandler extension [extension] ...", "", "file extensions",
  "Undoes handler ties made for the given extensions in an enclosing scope.")
R("RemoveInputFilter", "mod_mime", "vdh", "2.0.26+", "RemoveInputFilter extension [extension] ...", "", "file extensions",
  "Undoes input filter ties made for the given extensions in an enclosing scope.")
R("RemoveLanguage", "mod_mime", "vdh", "2.0", "RemoveLanguage extension [extension] ...", "", "file extensions",
  "Undoes language ties made for the given extensions in an enclosing scope.")
R("RemoveOutputFilter", "mod_mime", "vdh", "2.0.26+", "RemoveOutputFilter extension [extension] ...", "", "file extensions",
  "Undoes output filter ties made for the given extensions in an enclosing scope.")
R("RemoveType", "mod_mime", "vdh", "1.3.13+", "RemoveType extension [extension] ...", "", "file extensions",
  "Undoes content type ties made for the given extensions in an enclosing scope.")
R("TypesConfig", "mod_mime", "s", "", "TypesConfig file-path", "conf/mime.types", "a file path",
  "Names the file that ties content types to file extensions.")
R("MimeMagicFile", "mod_mime_magic", "sv", "1.3+", "MimeMagicFile file-path", "", "a file path",
  "Turns on guessing the content type of files from their first bytes, using the patterns in the named file.")

# --- mod_negotiation -----------------------------------------------------------------------
R("CacheNegotiatedDocs", "mod_negotiation", "sv", "", "CacheNegotiatedDocs On|Off", "Off", ONOFF,
  "Lets proxies cache documents that were chosen by content negotiation. In Apache 1.3 it takes no parameter.")
R("ForceLanguagePriority", "mod_negotiation", "svdh", "2.0.30+", "ForceLanguagePriority None|Prefer|Fallback [Prefer|Fallback]", "Prefer", "None | Prefer | Fallback",
  "Uses LanguagePriority to pick a document when negotiation finds several equally good ones (Prefer) or none acceptable (Fallback).")
R("LanguagePriority", "mod_negotiation", "svdh", "", "LanguagePriority MIME-lang [MIME-lang] ...", "", "language codes, most preferred first",
  "Sets the order of preference of languages for content negotiation when the client states none.")

# --- mod_nw_ssl --------------------------------------------------------------------------------
R("NWSSLTrustedCerts", "mod_nw_ssl", "s", "2.0", "NWSSLTrustedCerts filename [filename] ...", "", "certificate file names",
  "On NetWare, lists further client certificates the server trusts for its SSL connections.")
R("SecureListen", "mod_nw_ssl", "s", "2.0", "SecureListen [IP-address:]port certificate-name [MUTUAL]", "", "a port, a certificate name, optionally MUTUAL",
  "On NetWare, makes the server accept SSL connections on a port with the named certificate.")

# --- mod_proxy --------------------------------------------------------------------------------
R("AllowCONNECT", "mod_proxy", "sv", "1.3.2+", "AllowCONNECT port [port] ...", "443 563", "port numbers",
  "Lists the ports to which clients may tunnel through the proxy with the CONNECT method.")
R("NoProxy", "mod_proxy", "sv", "1.3+", "NoProxy host [host] ...", "", "hosts, domains, addresses or subnets",
  "Lists hosts and domains the proxy reaches directly, without the remote proxies named by ProxyRemote.")
R("ProxyBadHeader", "mod_proxy", "sv", "2.0.44+", "ProxyBadHeader IsError|Ignore|StartBody", "IsError", "IsError | Ignore | StartBody",
  "Decides what the proxy does with malformed header lines from the server it forwards to.")
R("ProxyBlock", "mod_proxy", "sv", "1.2+", "ProxyBlock *|word|host|domain [word|host|domain] ...", "", "* | words | host names | domains",
  "Lists sites the proxy refuses to fetch documents from; * blocks all of them.")
R("ProxyDomain", "mod_proxy", "sv", "1.3+", "ProxyDomain domain", "", "a domain starting with a dot",
  "Sets the domain a proxy on an intranet adds to host names requested without one, by redirecting the client.")
R("ProxyErrorOverride", "mod_proxy", "sv", "2.0", "ProxyErrorOverride On|Off", "Off", ONOFF,
  "Replaces error pages returned by a proxied server with the proxy's own error documents.")
R("ProxyIOBufferSize", "mod_proxy", "sv", "2.0", "ProxyIOBufferSize bytes", "8192", "a number of bytes",
  "Sets the size of the buffer the proxy uses for passing data between the two connections.")
R("ProxyMaxForwards", "mod_proxy", "sv", "2.0", "ProxyMaxForwards number", "10", "a number of proxies",
  "Sets the Max-Forwards value used when a request carries none, which stops requests from looping between proxies.")
R("ProxyPass", "mod_proxy", "sv", "", "ProxyPass path url", "", "a local URL path, then a remote URL, or ! to exclude the path",
  "Makes a remote server appear under a local URL path, with the server acting as a reverse proxy.")
R("ProxyPassReverse", "mod_proxy", "sv", "1.3+", "ProxyPassReverse path url", "", "a local URL path, then a remote URL",
  "Rewrites the Location headers of redirections from a reverse-proxied server so that they point back at the proxy.")
R("ProxyPreserveHost", "mod_proxy", "sv", "2.0.31+", "ProxyPreserveHost On|Off", "Off", ONOFF,
  "Passes the Host header of the client's request on to the proxied server instead of the host name from ProxyPass.")
R("ProxyReceiveBufferSize", "mod_proxy", "sv", "1.3+", "ProxyReceiveBufferSize bytes", "0", "0 (system default) or at least 512 bytes",
  "Sets the TCP receive buffer size of connections the proxy makes to other servers.")
R("ProxyRemote", "mod_proxy", "sv", "", "ProxyRemote match remote-server", "", "* | a URL scheme or URL prefix, then the URL of another proxy",
  "Sends requests matching a scheme or URL prefix on to another proxy server instead of fetching them directly.")
R("ProxyRemoteMatch", "mod_proxy", "sv", "2.0", "ProxyRemoteMatch regex remote-server", "", "a regular expression, then the URL of another proxy",
  "Sends requests whose URL matches a regular expression on to another proxy server.")
R("ProxyRequests", "mod_proxy", "sv", "", "ProxyRequests On|Off", "Off", ONOFF,
  "Turns on forward proxying for clients. Restrict who may use it, or the server becomes an open proxy.")
R("ProxyTimeout", "mod_proxy", "sv", "2.0.31+", "ProxyTimeout seconds", "300", "a number of seconds",
  "Sets how long the proxy waits for the servers it forwards requests to.")
R("ProxyVia", "mod_proxy", "sv", "1.3.2+", "ProxyVia On|Off|Full|Block", "Off", "On | Off | Full | Block",
  "Controls the Via headers the proxy adds to requests and responses, or removes them all with Block.")

# --- mod_rewrite ------------------------------------------------------------------------------
R("RewriteBase", "mod_rewrite", "dh", "1.2+", "RewriteBase URL-path", "", "a URL path",
  "Sets the URL path that rewriting in a folder's .htaccess file adds in front of relative substitutions.")
R("RewriteCond", "mod_rewrite", "svdh", "1.2+", "RewriteCond TestString CondPattern [flags]", "", "a test string, a pattern, optionally [NC,OR]",
  "Adds a condition that must hold for the RewriteRule following it to apply.")
R("RewriteEngine", "mod_rewrite", "svdh", "1.2+", "RewriteEngine On|Off", "Off", ONOFF,
  "Switches URL rewriting on or off for a scope.")
R("RewriteLock", "mod_rewrite", "s", "1.2+", "RewriteLock file-path", "", "a file path",
  "Names the lock file used to talk to RewriteMap programs one request at a time.")
R("RewriteLog", "mod_rewrite", "sv", "1.2+", "RewriteLog file-path", "", "a file path or a pipe to a program",
  "Names a file where the rewriting engine logs what it does.")
R("RewriteLogLevel", "mod_rewrite", "sv", "1.2+", "RewriteLogLevel level", "0", "0 (nothing) to 9 (everything)",
  "Sets how much the rewriting engine writes to the RewriteLog. High levels slow the server down.")
R("RewriteMap", "mod_rewrite", "sv", "1.2+", "RewriteMap MapName MapType:MapSource", "", "a name, then txt:, rnd:, dbm:, int: or prg: and a source",
  "Defines a lookup table, from a file, a database, a built-in function or a program, that rewriting rules can use.")
R("RewriteOptions", "mod_rewrite", "svdh", "1.2+", "RewriteOptions option", "", "inherit",
  "Sets special options of the rewriting engine; inherit makes a scope take over the rules of the enclosing one.")
R("RewriteRule", "mod_rewrite", "svdh", "1.2+", "RewriteRule Pattern Substitution [flags]", "", "a regular expression, a substitution, optionally flags such as [R,L]",
  "Rewrites URLs that match a regular expression into a substitution, which may redirect the client, proxy the request or change the file served.")

# --- mod_setenvif ------------------------------------------------------------------------------
R("BrowserMatch", "mod_setenvif", "svdh", "1.2+", "BrowserMatch regex env-variable[=value] [env-variable[=value]] ...", "", "a regular expression, then variables to set or unset",
  "Sets environment variables when the client's User-Agent header matches a regular expression, with case counting. In Apache 1.2 it belongs to mod_browser.")
R("BrowserMatchNoCase", "mod_setenvif", "svdh", "1.2+", "BrowserMatchNoCase regex env-variable[=value] [env-variable[=value]] ...", "", "a regular expression, then variables to set or unset",
  "Sets environment variables when the client's User-Agent header matches a regular expression, whatever the case.")
R("SetEnvIf", "mod_setenvif", "svdh", "1.3+", "SetEnvIf attribute regex env-variable[=value] [env-variable[=value]] ...", "", "a header name or Remote_Host, Remote_Addr, Request_Method, Request_URI, then a regular expression and variables",
  "Sets environment variables when an attribute of the request, such as a header or the client's address, matches a regular expression.")
R("SetEnvIfNoCase", "mod_setenvif", "svdh", "1.3+", "SetEnvIfNoCase attribute regex env-variable[=value] [env-variable[=value]] ...", "", "an attribute, a regular expression and variables",
  "Works like SetEnvIf but matches the regular expression whatever the case.")

# --- mod_so, mod_speling, mod_status, mod_suexec, mod_userdir ----------------------------
R("LoadFile", "mod_so", "s", "", "LoadFile filename [filename] ...", "", "paths of libraries",
  "Loads the named libraries or object files when the server starts, for modules that need them.")
R("LoadModule", "mod_so", "s", "", "LoadModule module filename", "", "a module name such as alias_module, then the path of its file",
  "Loads a module from a shared object file and adds it to the active modules.")
R("CheckSpelling", "mod_speling", "svdh", "1.3+", "CheckSpelling On|Off", "Off", ONOFF,
  "Tries to correct misspelt URLs, differing in case or by one letter, by redirecting to the file that was probably meant.")
R("ExtendedStatus", "mod_status", "s", "1.3.2+", "ExtendedStatus On|Off", "Off", ONOFF,
  "Makes the server keep extra details of every request, shown on the server-status page. In Apache 1.3 it belongs to the core.")
R("SuexecUserGroup", "mod_suexec", "sv", "2.0", "SuexecUserGroup user group", "", "a user and a group",
  "Names the user and group that CGI scripts of a virtual host run as through suEXEC.")
R("UserDir", "mod_userdir", "sv", "", "UserDir directory-filename", "public_html", "a folder name, a path pattern, disabled or enabled with user names",
  "Sets the folder in each user's home that serves requests for /~user, or turns the feature off.")

# --- mod_ssl ---------------------------------------------------------------------------------
R("SSLCACertificateFile", "mod_ssl", "sv", "2.0", "SSLCACertificateFile file-path", "", "a file path",
  "Names a file with the certificates of the certificate authorities whose clients are accepted.")
R("SSLCACertificatePath", "mod_ssl", "sv", "2.0", "SSLCACertificatePath directory-path", "", "a folder path",
  "Names a folder with the certificates of the certificate authorities whose clients are accepted, indexed by hash links.")
R("SSLCARevocationFile", "mod_ssl", "sv", "2.0", "SSLCARevocationFile file-path", "", "a file path",
  "Names a file with certificate revocation lists used to refuse revoked client certificates.")
R("SSLCARevocationPath", "mod_ssl", "sv", "2.0", "SSLCARevocationPath directory-path", "", "a folder path",
  "Names a folder with certificate revocation lists used to refuse revoked client certificates.")
R("SSLCertificateChainFile", "mod_ssl", "sv", "2.0", "SSLCertificateChainFile file-path", "", "a file path",
  "Names a file with the certificates of the intermediate authorities that signed the server certificate.")
R("SSLCertificateFile", "mod_ssl", "sv", "2.0", "SSLCertificateFile file-path", "", "a file path",
  "Names the file with the server's certificate in PEM format.")
R("SSLCertificateKeyFile", "mod_ssl", "sv", "2.0", "SSLCertificateKeyFile file-path", "", "a file path",
  "Names the file with the private key of the server certificate.")
R("SSLCipherSuite", "mod_ssl", "svdh", "2.0", "SSLCipherSuite cipher-spec", "ALL:!ADH:RC4+RSA:+HIGH:+MEDIUM:+LOW:+SSLv2:+EXP", "an OpenSSL cipher list",
  "Chooses the ciphers a client may use for SSL connections.")
R("SSLEngine", "mod_ssl", "sv", "2.0", "SSLEngine on|off", "off", "on | off",
  "Switches SSL on for a virtual host or the main server.")
R("SSLMutex", "mod_ssl", "s", "2.0", "SSLMutex type", "none", "none | no | default | yes | file:path | sem | pthread | fcntl:path | flock:path | posixsem | sysvsem",
  "Chooses the lock that keeps the SSL processes from disturbing each other's shared session cache.")
R("SSLOptions", "mod_ssl", "svdh", "2.0", "SSLOptions [+|-]option ...", "", "StdEnvVars | ExportCertData | FakeBasicAuth | StrictRequire | OptRenegotiate | CompatEnvVars",
  "Switches optional SSL behaviour on or off, such as passing certificate details to scripts.")
R("SSLPassPhraseDialog", "mod_ssl", "s", "2.0", "SSLPassPhraseDialog type", "builtin", "builtin | exec:program-path",
  "Chooses how the pass phrase of an encrypted private key is obtained at start-up: asked on the terminal or from a program.")
R("SSLProtocol", "mod_ssl", "sv", "2.0", "SSLProtocol [+|-]protocol ...", "all", "SSLv2 | SSLv3 | TLSv1 | All",
  "Chooses the SSL protocol versions clients may use.")
R("SSLProxyCACertificateFile", "mod_ssl", "sv", "2.0", "SSLProxyCACertificateFile file-path", "", "a file path",
  "Names a file with the certificates of the authorities whose servers the proxy trusts.")
R("SSLProxyCACertificatePath", "mod_ssl", "sv", "2.0", "SSLProxyCACertificatePath directory-path", "", "a folder path",
  "Names a folder with the certificates of the authorities whose servers the proxy trusts.")
R("SSLProxyCARevocationFile", "mod_ssl", "sv", "2.0", "SSLProxyCARevocationFile file-path", "", "a file path",
  "Names a file with revocation lists used to refuse revoked certificates of proxied servers.")
R("SSLProxyCARevocationPath", "mod_ssl", "sv", "2.0", "SSLProxyCARevocationPath directory-path", "", "a folder path",
  "Names a folder with revocation lists used to refuse revoked certificates of proxied servers.")
R("SSLProxyCipherSuite", "mod_ssl", "svdh", "2.0", "SSLProxyCipherSuite cipher-spec", "ALL:!ADH:RC4+RSA:+HIGH:+MEDIUM:+LOW:+SSLv2:+EXP", "an OpenSSL cipher list",
  "Chooses the ciphers the proxy may use on its SSL connections to other servers.")
R("SSLProxyEngine", "mod_ssl", "sv", "2.0", "SSLProxyEngine on|off", "off", "on | off",
  "Lets the proxy use SSL for its connections to other servers.")
R("SSLProxyMachineCertificateFile", "mod_ssl", "s", "2.0", "SSLProxyMachineCertificateFile file-path", "", "a file path",
  "Names a file with the client certificates and keys the proxy shows to servers that ask for one.")
R("SSLProxyMachineCertificatePath", "mod_ssl", "s", "2.0", "SSLProxyMachineCertificatePath directory-path", "", "a folder path",
  "Names a folder with the client certificates and keys the proxy shows to servers that ask for one.")
R("SSLProxyProtocol", "mod_ssl", "sv", "2.0", "SSLProxyProtocol [+|-]protocol ...", "all", "SSLv2 | SSLv3 | TLSv1 | All",
  "Chooses the SSL protocol versions the proxy may use towards other servers.")
R("SSLProxyVerify", "mod_ssl", "sv", "2.0", "SSLProxyVerify level", "none", "none | optional | require | optional_no_ca",
  "Decides whether the proxy checks the certificates of the servers it connects to.")
R("SSLProxyVerifyDepth", "mod_ssl", "sv", "2.0", "SSLProxyVerifyDepth number", "1", "a number of certificates",
  "Sets how long a chain of authorities the proxy follows when it checks a server certificate.")
R("SSLRandomSeed", "mod_ssl", "s", "2.0", "SSLRandomSeed context source [bytes]", "", "startup | connect, then builtin, file:path, exec:program or egd:socket",
  "Names a source of randomness used to seed the random number generator of SSL, at start-up or for each connection.")
R("SSLRequire", "mod_ssl", "dh", "2.0", "SSLRequire expression", "", "a Boolean expression over SSL and request variables",
  "Grants access only when an expression over SSL details, such as the client certificate, and other request data holds.")
R("SSLRequireSSL", "mod_ssl", "dh", "2.0", "SSLRequireSSL", "", "no parameters",
  "Refuses access to a folder over connections that do not use SSL.")
R("SSLSessionCache", "mod_ssl", "s", "2.0", "SSLSessionCache type", "none", "none | dbm:path | shm:path[(size)] | shmht:path[(size)] | shmcb:path[(size)]",
  "Chooses where SSL sessions are kept so that the server processes can resume them for returning clients.")
R("SSLSessionCacheTimeout", "mod_ssl", "sv", "2.0", "SSLSessionCacheTimeout seconds", "300", "a number of seconds",
  "Sets how long SSL sessions stay in the session cache.")
R("SSLVerifyClient", "mod_ssl", "svdh", "2.0", "SSLVerifyClient level", "none", "none | optional | require | optional_no_ca",
  "Decides whether clients must show a certificate and whether it is checked.")
R("SSLVerifyDepth", "mod_ssl", "svdh", "2.0", "SSLVerifyDepth number", "1", "a number of certificates",
  "Sets how long a chain of authorities is followed when a client certificate is checked.")

# --- mod_usertrack ---------------------------------------------------------------------------
R("CookieDomain", "mod_usertrack", "svdh", "1.3.21+", "CookieDomain domain", "", "a domain starting with a dot and holding another dot",
  "Sets the domain the tracking cookie is valid for; without it the cookie names no domain.")
R("CookieExpires", "mod_usertrack", "svdh", "1.2+", "CookieExpires expiry-period", "", "a number of seconds, or a quoted period such as \"2 weeks 3 days\"",
  "Sets how long the tracking cookie lasts; without it the cookie ends with the browser session.")
R("CookieFormat", "mod_usertrack", "svdh", "1.3.28-1.3.29", "CookieFormat Normal|Compact", "Normal", "Normal | Compact",
  "Chooses whether the tracking cookie is written with decimal values or in a shorter hexadecimal form.")
R("CookieName", "mod_usertrack", "svdh", "1.3.7+", "CookieName token", "Apache", "a cookie name of letters, digits, _ and -",
  "Changes the name of the tracking cookie.")
R("CookiePrefix", "mod_usertrack", "svdh", "1.3.28-1.3.29", "CookiePrefix string", "", "a quoted text",
  "Puts a text of your own in front of the value of the tracking cookie.")
R("CookieStyle", "mod_usertrack", "svdh", "1.3.21+", "CookieStyle Netscape|Cookie|Cookie2|RFC2109|RFC2965", "Netscape", "Netscape | Cookie | Cookie2 | RFC2109 | RFC2965",
  "Chooses the format of the Set-Cookie header that carries the tracking cookie.")
R("CookieTracking", "mod_usertrack", "svdh", "1.2+", "CookieTracking On|Off", "Off", ONOFF,
  "Sends a tracking cookie to every new visitor, so that the access log can follow each visitor's path.")

# --- mod_vhost_alias -------------------------------------------------------------------------
R("VirtualDocumentRoot", "mod_vhost_alias", "sv", "1.3.7+", "VirtualDocumentRoot interpolated-directory|none", "none", "a path with %-patterns taken from the host name",
  "Builds the document folder of mass virtual hosts from the host name the client asked for.")
R("VirtualDocumentRootIP", "mod_vhost_alias", "sv", "1.3.7+", "VirtualDocumentRootIP interpolated-directory|none", "none", "a path with %-patterns taken from the address",
  "Builds the document folder of mass virtual hosts from the server address the client connected to.")
R("VirtualScriptAlias", "mod_vhost_alias", "sv", "1.3.7+", "VirtualScriptAlias interpolated-directory|none", "none", "a path with %-patterns taken from the host name",
  "Builds the CGI folder of mass virtual hosts, used for /cgi-bin/, from the host name the client asked for.")
R("VirtualScriptAliasIP", "mod_vhost_alias", "sv", "1.3.7+", "VirtualScriptAliasIP interpolated-directory|none", "none", "a path with %-patterns taken from the address",
  "Builds the CGI folder of mass virtual hosts, used for /cgi-bin/, from the server address the client connected to.")


# --- generation ------------------------------------------------------------------------------


def version_key(text):
    parts = [int(p) for p in text.split(".")]
    while len(parts) < 3:
        parts.append(0)
    return tuple(parts)


SERIES = {
    "1.x": ("1.1.1", "1.3.29"),
    "1.3": ("1.3", "1.3.29"),
    "2.0": ("2.0.24", "2.0.49"),
}


def expand_versions(rule):
    if rule == "":
        return ""
    if rule in SERIES:
        low, high = SERIES[rule]
    elif rule.endswith("+"):
        low, high = rule[:-1], WIZARD_VERSIONS[-1]
    elif "-" in rule:
        low, high = rule.split("-")
    else:
        low = high = rule
    chosen = [v for v in WIZARD_VERSIONS
              if version_key(low) <= version_key(v) <= version_key(high)]
    if not chosen:
        raise ValueError("no wizard version in " + rule)
    if len(chosen) == len(WIZARD_VERSIONS):
        return ""
    return "|".join(chosen)


def read_supported():
    names = set()
    with open(SUPPORTED_LIST, encoding="ascii") as source:
        for line in source:
            line = line.strip()
            if line and not line.startswith("#"):
                names.add(line.upper())
    return names


def yes(flag):
    return "YES" if flag else "NO"


def entry_xml(row, supported):
    name, module, contexts, versions, syntax, default, values, description = row
    server = "s" in contexts
    vhost = "v" in contexts
    fields = [
        ("Directive_Default", default),
        ("Directive_Values", values),
        ("Directive_Syntax", syntax),
        ("Directive_Name", name),
        ("Directive_Compatibility", expand_versions(versions)),
        ("Directive_Description", description),
        # Global settings are those of the server config context that a virtual
        # host cannot override; the main server's own are those it can.
        ("Directive_Context_ServerConfig", yes(server and not vhost)),
        ("Directive_Context_MainConfig", yes(server and vhost)),
        ("Directive_Context_VirtualHost", yes(vhost)),
        ("Directive_Context_Directory", yes("d" in contexts or "h" in contexts)),
        ("Module_Name", module),
        ("Directive_Supported", "true" if name.upper() in supported else "false"),
    ]
    lines = ["  <Directive_Info>"]
    for element, text in fields:
        lines.append("    <%s>%s</%s>" % (element, escape(text), element))
    lines.append("  </Directive_Info>")
    return "\n".join(lines)


def main():
    supported = read_supported()
    seen = {}
    for row in ROWS:
        key = row[0].upper()
        if key in seen:
            sys.exit("duplicate directive " + row[0])
        seen[key] = row
        if set(row[2]) - set("svdh") or not row[2]:
            sys.exit("bad contexts for " + row[0])
    missing = sorted(supported - set(seen))
    if missing:
        sys.exit("supported but not in the table: " + ", ".join(missing))
    rows = sorted(ROWS, key=lambda r: r[0].upper())
    body = "\n".join(entry_xml(row, supported) for row in rows)
    text = '<?xml version="1.0" encoding="UTF-8"?>\n<Directives>\n' + body + "\n</Directives>\n"
    text.encode("ascii")  # fails loudly on anything but ASCII
    with open(OUTPUT, "w", encoding="ascii", newline="\n") as out:
        out.write(text)
    print("%d directives, %d supported -> %s" % (len(rows), len(supported), OUTPUT))


if __name__ == "__main__":
    main()
