// The text form of a transaction: quoting and tokenizing, the text of one primitive op, and the
// reading of a transaction's text without a design.
#include <charconv>
#include <string_view>

#include "db.h"
#include "rmx/transaction_text.h"
#include "txfront.h"

using rmx::Op;
using rmx::OpCode;
using rmx::txfront::kHeader;

namespace rmx {

// Accepts an optional leading minus and then only digits, at most 12 characters, so std::stoll
// cannot overflow; a lone minus fails. Bounds are inclusive and out changes only on success: "007"
// gives 7.
bool parseInt(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty() || text.size() > 12) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    long long v = std::stoll(text);
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool isControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // The cast to unsigned keeps bytes from 0x80 up, such as those of UTF-8 text, out of the
    // control range.
    return byte < kFirstPrintable || byte == kDelete;
}

// Each run of plain characters is appended at once when an escape or the end is reached. Example:
// the characters a, tab, b come out as "a\tb" with its quotes, and byte 0x1b as \x1b in lowercase
// hex.
void appendQuoted(std::string& out, const std::string& s) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    out += '"';
    size_t plain = 0; // start of the run of characters copied as they are
    for (size_t i = 0; i < s.size(); ++i) {
        const char* escape = nullptr;
        switch (s[i]) {
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        case '\n': escape = "\\n"; break;
        case '\t': escape = "\\t"; break;
        case '\r': escape = "\\r"; break;
        default:
            // Named escapes are matched first, so newline, tab and carriage return take their
            // short forms though they are control bytes too; a plain byte continues without
            // flushing the pending run.
            if (!isControlByte(s[i])) continue;
        }
        out.append(s, plain, i - plain);
        if (escape) {
            out += escape;
        } else { // any other control byte: \xHH, so that no line ever holds one raw
            const auto byte = static_cast<unsigned char>(s[i]);
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xf];
        }
        plain = i + 1;
    }
    // Copies the run after the last escape, or the whole text when none was needed.
    out.append(s, plain, std::string::npos);
    out += '"';
}

std::string quote(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    appendQuoted(out, s);
    return out;
}

// Digits only, no sign; twenty digits cover a 64-bit maximum. The check before each step refuses
// any value that v * 10 + d would carry past ~0ul, instead of letting it wrap.
bool parseSource(const std::string& text, unsigned long& out) {
    if (text.empty() || text.size() > 20) return false;
    unsigned long v = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        unsigned d = static_cast<unsigned>(c - '0');
        if (v > (~0ul - d) / 10) return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The two hex digits after "\x" at line[i]: a control byte (what the writer escapes this way), never NUL.
bool readHexEscape(const std::string& line, size_t& i, std::string& tok, std::string& why) {
    // i points just past the x; a digit missing at the end of the line counts as -1 and fails like
    // a non-hex one.
    const int high = i < line.size() ? hexValue(line[i]) : -1;
    const int low = i + 1 < line.size() ? hexValue(line[i + 1]) : -1;
    if (high < 0 || low < 0) {
        why = "bad escape \\x: two hex digits must follow";
        return false;
    }
    // Any non-NUL byte is taken, printable ones too, so \x41 reads as A even though the writer
    // never escapes it.
    const char byte = static_cast<char>(high * 16 + low);
    if (byte == '\0') {
        why = "a NUL byte (\\x00) in the line";
        return false;
    }
    tok += byte;
    i += 2;
    return true;
}

}  // namespace

// out is cleared first, so a failure leaves the tokens read so far in it. A blank line gives no
// tokens and true; quoted text may give an empty token, which is how an empty value is carried.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& why) {
    out.clear();
    // Names are checked as C texts further on: a NUL byte would cut one short unseen.
    if (line.find('\0') != std::string::npos) {
        why = "a NUL byte in the line";
        return false;
    }
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) break;
        if (line[i] == '"') {
            std::string tok;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash ending the line leaves closed false, so it is reported as
                    // unterminated.
                    if (i >= n) break;
                    char e = line[i++];
                    switch (e) {
                    case '"': tok += '"'; break;
                    case '\\': tok += '\\'; break;
                    case 'n': tok += '\n'; break;
                    case 't': tok += '\t'; break;
                    case 'r': tok += '\r'; break;
                    case 'x':
                        if (!readHexEscape(line, i, tok, why)) return false;
                        break;
                    default: why = std::string("bad escape \\") + e; return false;
                    }
                } else {
                    tok += c;
                }
            }
            if (!closed) {
                why = "unterminated quoted text";
                return false;
            }
            // A closing quote must be followed by a blank or the end: "a"b is refused rather than
            // split in two.
            if (i < n && line[i] != ' ' && line[i] != '\t') {
                why = "text after a closing quote";
                return false;
            }
            out.push_back(tok);
        } else {
            size_t s = i;
            // Bare words are taken verbatim, without escapes, up to the next space or tab.
            while (i < n && line[i] != ' ' && line[i] != '\t') {
                if (line[i] == '"') {
                    why = "quote inside a word";
                    return false;
                }
                ++i;
            }
            out.push_back(line.substr(s, i - s));
        }
    }
    return true;
}

namespace {
// Each name's index is its OpCode value, and these are the names appendOpText writes and
// opFromText matches; the static_assert checks only the count, so the order must follow the enum
// by hand.
const char* const kOpNames[] = {
    "netCreate", "netDelete", "netRename", "netWidth", "aliasAdd", "aliasDel", "conn", "disconn", "move", "prop",
    "instCreate", "instDelete", "instRename", "instMaster", "pinCreate", "pinDelete", "pinRename", "pinType",
    "pinWidth", "powerPin", "dpNetCreate", "dpNetDelete", "dpNetRename", "dpPinCreate", "dpPinDelete", "dpConnAdd",
    "dpConnDel", "dtCreate", "dtDelete", "dtType", "dtAttach", "portWidth", "portRename", "portType", "pinFollow",
};
constexpr int kOpCount = sizeof kOpNames / sizeof kOpNames[0];
static_assert(kOpCount == static_cast<int>(OpCode::PinFollow) + 1, "every edit code has its name");

}  // namespace

namespace {
void appendNumber(std::string& out, long long v) {
    // 24 bytes hold the space plus the 20 characters of the most negative long long, so to_chars
    // always has room and its error code is ignored.
    char buf[24] = {' '}; // the separating space, then the digits: one append
    const auto [end, ec] = std::to_chars(buf + 1, buf + sizeof buf, v);
    (void)ec;
    out.append(buf, static_cast<size_t>(end - buf));
}
} // namespace

// Writes the fields in a fixed order, each after one space: op name, design, s1 to s6 quoted, the
// numbers n, id and kind, two flags as 0 or 1, then each property value quoted with its source;
// opFromText reads this back as 24 tokens.
void appendOpText(std::string& out, const Op& op) {
    out += kOpNames[static_cast<int>(op.code)];
    out += ' ';
    appendQuoted(out, op.design);
    for (auto* f : {&op.s1, &op.s2, &op.s3, &op.s4, &op.s5, &op.s6}) {
        out += ' ';
        appendQuoted(out, *f);
    }
    for (int v : op.n) appendNumber(out, v);
    appendNumber(out, op.id);
    appendNumber(out, op.kind);
    out += op.hadOld ? " 1" : " 0";
    out += op.hasNew ? " 1" : " 0";
    out += ' ';
    appendQuoted(out, op.oldP.value);
    appendNumber(out, op.oldP.source);
    out += ' ';
    appendQuoted(out, op.newP.value);
    appendNumber(out, op.newP.source);
}

std::string opToText(const Op& op) {
    std::string s;
    appendOpText(s, op);
    return s;
}

bool opFromText(const std::vector<std::string>& t, Op& op, std::string& why) {
    // The count is checked first, and op is reset only once the name is known, so a later failure
    // leaves op partly filled.
    if (t.size() != 24) {
        why = "a change line has 24 fields";
        return false;
    }
    int code = -1;
    for (int i = 0; i < kOpCount; ++i)
        if (t[0] == kOpNames[i]) code = i;
    if (code < 0) {
        why = "unknown change " + t[0];
        return false;
    }
    op = Op();
    op.code = static_cast<OpCode>(code);
    op.design = t[1];
    std::string* ss[] = {&op.s1, &op.s2, &op.s3, &op.s4, &op.s5, &op.s6};
    for (int i = 0; i < 6; ++i) *ss[i] = t[2 + i];
    long long v;
    for (int i = 0; i < 8; ++i) {
        // Each failure sets why and returns false in one comma expression. Values in n run from -1
        // to 0x7fffffff, id fits 32 unsigned bits, kind runs 0 to 100.
        if (!parseInt(t[8 + i], -1, 0x7fffffff, v)) return why = "bad number " + t[8 + i], false;
        op.n[i] = static_cast<int>(v);
    }
    if (!parseInt(t[16], 0, 0xffffffffLL, v)) return why = "bad id " + t[16], false;
    op.id = static_cast<unsigned>(v);
    if (!parseInt(t[17], 0, 100, v)) return why = "bad kind " + t[17], false;
    op.kind = static_cast<int>(v);
    // Flags must be exactly the text 0 or 1, as appendOpText writes them.
    if ((t[18] != "0" && t[18] != "1") || (t[19] != "0" && t[19] != "1")) return why = "bad flag", false;
    op.hadOld = t[18] == "1";
    op.hasNew = t[19] == "1";
    op.oldP.value = t[20];
    if (!parseSource(t[21], op.oldP.source)) return why = "bad source " + t[21], false;
    op.newP.value = t[22];
    if (!parseSource(t[23], op.newP.source)) return why = "bad source " + t[23], false;
    return true;
}

}  // namespace rmx

// ------------------------------------------------------------------------------------------------
// Reading a transaction text

namespace {

// Only property changes and instance and component creations and deletions are recorded; other ops
// are skipped. Strings are moved out, leaving op spent. The master is rebuilt from s2, s3 and s4:
// work, RES and sym give work.RES:sym.
void noteTextChange(CTransactionTextChanges& found, Op& op) {
    if (op.code == OpCode::Prop) {
        auto& p = found.properties.emplace_back();
        p.design = std::move(op.design);
        p.path = std::move(op.s1);
        p.name = std::move(op.s2);
        p.oldValue = std::move(op.oldP.value);
        p.newValue = std::move(op.newP.value);
        p.hadOld = op.hadOld;
        p.hasNew = op.hasNew;
    } else if (op.code == OpCode::InstCreate || op.code == OpCode::InstDelete) {
        auto& i = found.instances.emplace_back();
        i.design = std::move(op.design);
        i.name = std::move(op.s1);
        i.master = op.s2 + "." + op.s3 + ":" + op.s4;
        i.created = op.code == OpCode::InstCreate;
    } else if (op.code == OpCode::DTCreate || op.code == OpCode::DTDelete) {
        auto& dt = found.components.emplace_back();
        dt.design = std::move(op.design);
        dt.name = std::move(op.s1);
        dt.created = op.code == OpCode::DTCreate;
    }
}

} // namespace

// Splits on newline, a last line without one included, skipping lines with no tokens. The first
// token line must be four tokens whose first two, joined by a space, equal kHeader; the other two
// are not checked. A line that fails to tokenize or parse, a wrong header, or null text returns an
// empty result, dropping what was found; why is never passed out.
CTransactionTextChanges CTransactionTextChanges::read(const char* text) {
    CTransactionTextChanges found;
    if (!text) return found;
    const std::string_view all(text);
    std::string why;
    std::vector<std::string> tok;
    bool headerSeen = false;
    for (size_t pos = 0; pos < all.size();) {
        const size_t nl = all.find('\n', pos);
        const size_t end = nl == std::string_view::npos ? all.size() : nl;
        const std::string line(all.substr(pos, end - pos));
        pos = end + 1;
        if (!rmx::tokenize(line, tok, why)) return {};
        if (tok.empty()) continue;
        if (!headerSeen) {
            if (tok.size() != 4 || tok[0] + " " + tok[1] != kHeader) return {};
            headerSeen = true;
            continue;
        }
        Op op;
        if (!rmx::opFromText(tok, op, why)) return {};
        noteTextChange(found, op);
    }
    return found;
}
