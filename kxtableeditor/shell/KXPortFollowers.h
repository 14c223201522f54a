// The pins of a design's placements that follow its ports, noted before the ports change back to what the
// design's file holds, so that they follow again where that change did not take them along: a copy written
// since the ports changed names them as they were, and no transaction of the ports' change touched it.
#pragma once

#include <set>
#include <string>
#include <vector>

class IDesign;
class IInstance;
class IServer;
class ITerm;

class CKXPortFollowers {
public:
    // Notes the pins of every placement of the block that have the name, type and width of one of its ports.
    explicit CKXPortFollowers(IServer* server, IDesign* block);
    // Each noted pin whose port changed since follows it again, in one transaction a design, announced as
    // every commit is. A design whose file held everything it had, and whose pins moved with the ports, is
    // written again, so that its file names the block's ports as the block's file does.
    void FollowAgain() const;

private:
    struct Pin {
        IInstance* instance = nullptr;
        std::string name; // the pin's and its port's name when noted
        const ITerm* port = nullptr;
        int type = 0;
        int direction = 0;
        int msb = -1, lsb = -1;
    };
    bool Follows(const Pin& pin) const;
    bool PortMoved(const Pin& pin) const;
    void Commit(IDesign* parent, const std::vector<const Pin*>& pins) const;

    IServer* m_server = nullptr;
    IDesign* m_block = nullptr;
    std::vector<Pin> m_pins;
    std::set<IDesign*> m_asSaved; // the placing designs that had nothing unsaved
};
