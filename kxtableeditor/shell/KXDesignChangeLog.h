// The changes committed to each design since it was last saved, as the design database's transaction
// texts, oldest first. When the last window of a design closes without saving, the log takes them back
// so that the design is as saved again: a reopen or a later save does not bring dropped edits back.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CTransaction;
class IChange;
class IDesign;
class IServer;

class CKXDesignChangeLog {
public:
    // Starts logging the commits of the server (once per server; a new server replaces the old one).
    static void Watch(IServer* server);
    // A new session: the server watched so far is gone with the session before, and a new one may sit
    // at its address; what was logged of it goes too, and the next Watch listens again.
    static void Forget();
    // Takes back every change committed to the design since it was last saved, newest first, and
    // announces each; FALSE when one no longer applies (the design is then left as it is). A change that
    // was made on another design that `kept` names (one a window that stays holds: a block's port its
    // boards followed) stays, and so does the design's difference from its file.
    static bool RollBack(IDesign* design, const std::function<bool(IDesign*)>& kept = {});
    // How many changes are logged for the design since its last save.
    static size_t PendingCount(const IDesign* design);
    // The designs that changes were committed to since their last save (each may be as saved again).
    static std::vector<IDesign*> ChangedDesigns();
    // Whether the design differs from what its file holds, whatever changed it. Read again only after a
    // commit to the design or a save of it.
    static bool DiffersFromFile(IDesign* design);
    // Whether the design has a file of its own to compare it with, as the server finds it. Read again only
    // after a commit to the design, a save of it, or a move to another folder.
    static bool HasFile(IDesign* design);
    // The designs whose instances of the design were deleted since the log started, oldest first: where a
    // block no design places any more was placed.
    static std::vector<IDesign*> FormerPlacers(const IDesign* design);
    // The objects a committed transaction of that text touched, as its change records named them (a
    // connection by its pin and, as needed, its net; a property by its owner and name). A text never committed here touches
    // kAnyObject.
    static std::set<std::string> TouchedBy(const std::string& transactionText);
    // The designs a committed transaction of that text changed (none for a text never committed here).
    static std::set<IDesign*> DesignsOf(const std::string& transactionText);
    static constexpr const char* kAnyObject = "*";
    // Whether two steps' touched objects meet: an object both changed, or one that a step needs (the
    // net of a connection it made or took away) and the other made, deleted or changed.
    static bool Overlap(const std::set<std::string>& a, const std::set<std::string>& b);

private:
    struct Entry {
        unsigned saveCount = 0;          // the design's save count the texts were logged under
        std::vector<std::string> texts;  // committed transaction texts, oldest first
    };
    static CKXDesignChangeLog& Get();
    void OnCommitted(CTransaction* transaction);
    // Notes the design that placed the block of an instance the change deleted.
    void NoteUnplaced(const IChange& change);
    Entry* Current(const IDesign* design);
    // A text taken back in one design is taken back in every design its transaction changed.
    void DropFromOtherEntries(const std::string& text, const IDesign* rolledBack);
    // Whether the text is the change of another design that `kept` names (made on that design, such as its
    // port, and gone to the rolled-back one as it followed).
    bool GoesToKept(const std::string& text, const IDesign* rolledBack, const std::function<bool(IDesign*)>& kept) const;

    struct Differs {
        unsigned saveCount = 0; // the design's save count when it was compared with its file
        bool differs = false;
    };

    struct Filed {
        unsigned saveCount = 0; // the design's save count when the server was asked
        std::string folder;     // the design's folder then
        bool has = false;
    };

    // Forgets what was read of the design's file (whether it differs, whether it is there).
    void ForgetFileOf(const IDesign* design);

    IServer* m_server = nullptr;
    int m_listener = 0;
    std::weak_ptr<bool> m_listening; // lives as long as the listener, which goes with its server
    bool m_rollingBack = false;
    std::map<const IDesign*, Entry> m_entries;
    std::map<std::string, std::set<std::string>> m_touched; // by transaction text
    std::map<std::string, std::set<IDesign*>> m_designs; // by transaction text
    std::map<std::string, IDesign*> m_origins; // the design each transaction text was made on
    std::map<const IDesign*, Differs> m_differs; // what the last comparison with the file found
    std::map<const IDesign*, Filed> m_filed;     // whether the design had a file when last asked
    std::map<const IDesign*, std::vector<IDesign*>> m_placedBy; // the designs that placed a block, oldest first
};
