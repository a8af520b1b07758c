#include "model/Directive.h"

#include "model/ConfigText.h"
#include "model/ModelDetail.h"
#include "model/ModelErrors.h"
#include "model/SectionTag.h"
#include "platform/TextUtil.h"

#include <utility>

namespace corvale {

// Every model holds one line per line of its configuration, several models
// at once: keep the line small (64-bit).
static_assert(sizeof(void*) != 8 || sizeof(Directive) <= 40);

namespace {

[[noreturn]] void RaiseDirective(std::uint32_t number, const char* text)
{
    throw ModelError(number, kDirectiveSource, text);
}

// A line's values lose their outer blanks before they are quoted.
constexpr ParameterList::Rules kLineParameters{
    kDirectiveSource,
    ParameterList::ValueForm::TrimmedQuoted,
    ParameterList::ValueForm::TrimmedQuoted,
    {ErrDirectiveSetParam, kTextDirectiveSetParam},
    {ErrDirectiveAddParam, kTextDirectiveAddParam},
    {ErrDirectiveDeleteParam, kTextDirectiveDeleteParam},
};

}  // namespace

void Directive::SetDirectiveString(const std::string& value)
{
    SetDirectiveString(std::string(value));
}

void Directive::SetDirectiveString(std::string&& value)
{
    // Derived in a new text, so that a failure leaves the line as it was
    // and a shared text is never changed.
    auto text = std::make_shared<Text>();
    text->string = std::move(value);
    FindDirectiveName(*text);
    FindType(*text);
    // Comments and empty lines keep whatever list they have.
    if (text->type != DirTypeSection && text->type != DirTypeDirective)
        text->params = m_text->params;
    ExtractParams(*text);
    if (text->type == DirTypeSection) {
        auto scope = std::make_unique<DirectiveScope>();
        scope->SetDirScopeString(text->string);
        text->scope = std::move(scope);
    }
    NoteEdit();
    m_text = std::move(text);
}

const std::shared_ptr<Directive::Text>& Directive::EmptyText()
{
    static const std::shared_ptr<Text> empty = std::make_shared<Text>();
    return empty;
}

std::unique_ptr<Directive> Directive::CopyOfText() const
{
    auto copy = std::make_unique<Directive>();
    copy->m_text = m_text;
    return copy;
}

Directive::Text& Directive::Own() const
{
    // The text is taken to be changed, whether or not it is copied first.
    NoteEdit();
    if (m_text.use_count() > 1) {
        auto own = std::make_shared<Text>();
        own->string = m_text->string;
        own->name = m_text->name;
        own->params = m_text->params;
        own->type = m_text->type;
        if (m_text->scope)
            own->scope = std::make_unique<DirectiveScope>(*m_text->scope);
        m_text = std::move(own);
    }
    return *m_text;
}

void Directive::FindDirectiveName(Text& line)
{
    try {
        // Apache reads a line's first word, to the first white space, as the
        // name: a tag's, "<" or "</" and the section's name (FindTagName).
        const std::string& text = line.string;
        const TagName name = FindTagName(text);
        const std::size_t end = name.angled ? name.end : PastConfigWord(text, name.end);
        if (end < text.size() && end + 1 > kMaxTextPosition)
            RaiseDirective(ErrDirectiveName, kTextDirectiveName);
        line.name = text.substr(name.start, end - name.start);
    } catch (...) {
        RaiseDirective(ErrDirectiveName, kTextDirectiveName);
    }
}

void Directive::FindType(Text& line)
{
    const std::size_t first = PastConfigSpace(line.string);
    if (detail::IsContinued(line.string))
        line.type = DirTypeUnread;
    else if (first == line.string.size())
        line.type = DirTypeEmpty;
    else if (line.string[first] == '<')
        line.type = DirTypeSection;
    else if (line.string[first] == '#')
        line.type = DirTypeComment;
    else
        line.type = DirTypeDirective;
}

void Directive::ExtractParams(Text& line)
{
    if (line.type != DirTypeSection && line.type != DirTypeDirective)
        return;
    try {
        // The words as Apache reads them where the line ends: each reads the
        // same with a blank after it, and the line's tail is no part of one.
        // They follow the name, past the white space that ends it.
        const std::string_view read = std::string_view(line.string).substr(0, ReadLength(line.string));
        const std::size_t at = PastConfigWord(read, PastConfigSpace(read));
        if (at >= read.size()) {
            line.params.clear();
            return;
        }
        const std::string_view paramText = detail::TrimView(read.substr(at + 1));
        line.params = TokenizeParameters(paramText);
    } catch (...) {
        RaiseDirective(ErrDirectiveParams, kTextDirectiveParams);
    }
}

std::string Directive::GetParam(std::int16_t index) const
{
    return ParameterList::At(m_text->params, index);
}

std::string Directive::GetParamList() const
{
    return ParameterList::JoinedFrom(m_text->params, 1);
}

std::string Directive::GetParamListFrom(std::int16_t index) const
{
    return ParameterList::JoinedFrom(m_text->params, index);
}

bool Directive::SetParamList(const std::string& paramList)
{
    // The words the line holds are the file's: written back as they stand,
    // whatever they hold, they are no value the edit brings in.
    return Params().ReplaceAll(paramList, m_text->params);
}

DirectiveScope* Directive::GetCurrentScopeDirective() const
{
    return m_text->type == DirTypeSection ? Own().scope.get() : nullptr;
}

bool Directive::SetParam(const std::string& value, std::int16_t index)
{
    return Params().Set(value, index);
}

bool Directive::AddParam(const std::string& value)
{
    return Params().Add(value);
}

bool Directive::DeleteParam(std::int16_t index)
{
    return Params().Delete(index);
}

bool Directive::DeleteAllParams()
{
    // A line's list empties without raising, unlike a tag's.
    try {
        return Params().DeleteAll();
    } catch (...) {
        return false;
    }
}

ParameterList Directive::Params()
{
    return ParameterList(
        kLineParameters, [this]() -> std::vector<std::string>& { return Own().params; },
        [this] { return RebuildDirectiveString(); });
}

const std::string& Directive::DirectiveComment() const
{
    static const std::string none;
    return m_comment ? *m_comment : none;
}

void Directive::SetDirectiveComment(const std::string& value)
{
    if (value.empty())
        m_comment.reset();
    else
        m_comment = std::make_unique<std::string>(value);
}

bool Directive::RebuildDirectiveString()
{
    if (m_text->type != DirTypeDirective)
        return false;
    std::string text =
        detail::RebuiltLine(ParameterList::WithName(m_text->name, m_text->params), m_text->string, kDirectiveSource);
    try {
        SetDirectiveString(std::move(text));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace corvale
