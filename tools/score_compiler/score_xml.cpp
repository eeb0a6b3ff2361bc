/*
 * Builds the score as a TinyXML-2 document, with one element per chapter in the order given, and
 * returns its printed text. The document owns the nodes made by its New functions and frees them
 * when it goes out of scope.
 */
#include "tools/score_compiler/score_xml.h"

#include <tinyxml2.h>

namespace score {

std::string writeScoreXml(const std::vector<Chapter>& chapters, std::string_view sourceName) {
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    std::string note = " Written by score_compiler from " + std::string(sourceName) +
                       "; edit the notation, not this file. ";
    document.InsertEndChild(document.NewComment(note.c_str()));
    tinyxml2::XMLElement* root = document.NewElement("score");
    document.InsertEndChild(root);
    for (const Chapter& chapter : chapters) {
        tinyxml2::XMLElement* element = document.NewElement("chapter");
        element->SetAttribute("MusicNum", chapter.musicNum);
        element->SetAttribute("Duration", chapter.duration);
        element->SetAttribute("TileMode", chapter.tileMode);
        element->SetAttribute("Space", chapter.space);
        root->InsertEndChild(element);
    }
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStr points into the printer, so the text is copied into the returned string before the
    // printer is destroyed.
    return printer.CStr();
}

}  // namespace score
