#include "story/Dialogue.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "story/DialogueManager.h"
#include "ui/UIController.h"

#include <stdexcept>

NIBU_COMPONENT(Dialogue);

std::string Dialogue::DialogueLine::Get() const {
    const std::string format = text.Get();
    if (values.empty()) return format;
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '{') {
            out += format[i];
            continue;
        }
        const std::size_t close = format.find('}', i);
        if (close == std::string::npos) throw std::runtime_error("unclosed placeholder");
        const std::size_t k = std::stoul(format.substr(i + 1, close - i - 1));
        if (k >= values.size()) throw std::runtime_error("placeholder {" + std::to_string(k) + "} past the values");
        out += values[k].Get();
        i = close;
    }
    return out;
}

void Dialogue::InitiateConvo(int i) {
    UIController* ui = UIController::instance;
    DialogueManager* manager = ui ? ui->dialogueManager.Get() : nullptr;
    if (manager) manager->InitiateConvo(this, i);
}
