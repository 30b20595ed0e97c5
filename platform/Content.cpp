/*
 * Turns the JSON documents of a content directory into game objects and data assets, or into a
 * list of errors. A scene or template passes through a TreeReader in fixed steps: ReadObject
 * builds a tree of Nodes with unattached component instances, Resolve looks up the references
 * queued while reading, and if the document added no error, Create makes the engine objects and
 * AssignReferences fills the reference fields. The check functions stop after Resolve, so they
 * find the same content errors without creating game objects. Callers may share one error vector
 * between documents, so success is judged by whether it grew.
 */
#include "platform/Content.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <algorithm>
#include <map>
#include <optional>

namespace engine {
namespace {

// One component as read: an unattached instance with its fields set.
struct Part {
    const ComponentType* type = nullptr;
    // Owns the component until Create moves it into its game object. If the document is rejected
    // or just checked, it is destroyed along with its Node.
    std::unique_ptr<Component> instance;
    Component* raw = nullptr; ///< instance.get(), kept after the instance moves to its object
    // Unset when the content has no "enabled" key; Create then leaves the behaviour's own flag
    // alone.
    std::optional<bool> enabled;
    // Set by Create. AssignReferences must test it before using raw, because a refused instance no
    // longer belongs to this Part.
    bool attached = false;
};

// One object as read, before anything exists in the engine.
struct Node {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    // An unset position, scale or rotation was not written in the content, and Create leaves that
    // part of the transform as it is.
    std::optional<Vector3> position;
    std::optional<Vector3> scale;
    std::optional<float> rotation;
    // Resolve keeps pointers to these elements, so no part may be added or removed after it has
    // run.
    std::vector<Part> parts;
    // Held by pointer so that a Node keeps its address while this vector grows; paths_ and
    // resolved_ both store Node pointers.
    std::vector<std::unique_ptr<Node>> children;
    // The names from the root down, joined by '/': the form in which references name an object.
    std::string path;
    // Null until Create has made the object. It is the link by which AssignReferences gets from a
    // resolved reference to the live object.
    GameObject* object = nullptr;
};

// Objects nest at most this deep (a root is level 1). Reading, building, activating and destroying
// a tree each walk it recursively; the bound keeps that far inside the stack, sanitizer builds
// included, and is far beyond what a scene needs.
constexpr int kMaxObjectDepth = 64;

const char* const kObjectShape =
    "an object ({\"name\", \"tag\", \"layer\", \"active\", \"transform\", \"components\", \"children\"})";

// Reads one document's object tree, resolves its references against that tree, and only then
// (and only without errors) creates the objects.
class TreeReader {
  public:
    TreeReader(const std::string& file, std::vector<ContentError>& errors, const Project* project)
        : context_(file, errors), project_(project), errorsBefore_(errors.size()) {
        // An empty contentDir is skipped because joining it with "resources" would give a path
        // relative to the working directory.
        if (project != nullptr && !project->contentDir.empty()) context_.resourcesDir = project->contentDir / "resources";
        context_.project = project;
    }

    // Compares with the count at construction, not with zero: if the shared vector already held 3
    // errors from other documents, this one is good as long as the count is still 3.
    bool ok() const { return context_.ErrorCount() == errorsBefore_; }
    ContentReadContext& context() { return context_; }

    /// `depth`: 1 for a root, one more per "children" level.
    std::unique_ptr<Node> ReadObject(const ContentJson& j, const std::string& path, const std::string& parentPath, int depth);
    void Resolve();
    void Create(Node& node, GameObject* parent);
    void AssignReferences();

  private:
    void ReadTransform(const ContentJson& j, const std::string& path, Node& node);
    void ReadLayer(const ContentJson& j, const std::string& path, Node& node);
    void ReadComponent(const ContentJson& j, const std::string& path, Node& node);

    // The target of one reference. part and transform are never both set; when neither is, the
    // reference means the object itself.
    struct Resolved {
        // Points into the context's reference list, so nothing more may be read through context_
        // once Resolve has run.
        const PendingReference* ref;
        Node* node;
        Part* part;     ///< the component, when one was asked for
        bool transform; ///< the object's transform was asked for
    };

    ContentReadContext context_;
    const Project* project_;
    std::size_t errorsBefore_;
    std::map<std::string, Node*, std::less<>> paths_; ///< first object of a path wins, as FindByPath
    std::vector<Resolved> resolved_;
};

// Reads one object and, by recursion, its children. It returns null only when the value is not a
// JSON object; other mistakes are recorded and reading goes on, so one pass reports as many as it
// can. A returned Node may therefore be incomplete, and ok() must be tested before Create.
std::unique_ptr<Node> TreeReader::ReadObject(const ContentJson& j, const std::string& path, const std::string& parentPath,
                                             int depth) {
    if (!j.is_object()) {
        context_.Error(path, std::string("expected ") + kObjectShape + ", found " + DescribeJson(j));
        return nullptr;
    }
    auto node = std::make_unique<Node>();
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string() || nameIt->get_ref<const std::string&>().empty()) {
        // A missing name is reported at the object, a bad one at its "name" key, so the error
        // points at something that exists in the document.
        context_.Error(nameIt == j.end() ? path : JsonPointerKey(path, "name"),
                       "expected a name (a non-empty string), found " +
                           (nameIt == j.end() ? std::string("nothing") : DescribeJson(*nameIt)));
        // A placeholder lets the rest of the object be read and checked; the error just recorded
        // already keeps the document from being built.
        node->name = "GameObject";
    } else {
        node->name = nameIt->get<std::string>();
        // With a '/' in it, a root named "A/B" would have the same path as a child "B" of a root
        // "A".
        if (node->name.find('/') != std::string::npos) {
            context_.Error(JsonPointerKey(path, "name"),
                           "expected a name without '/' (it separates path steps), found '" + node->name + "'");
        }
    }
    // A child "Gun" of a root "Player" gets "Player/Gun"; a root's parentPath is empty, so its
    // path is just its name.
    node->path = parentPath.empty() ? node->name : parentPath + "/" + node->name;
    // emplace leaves an existing entry alone. Two siblings of the same name are both built, but a
    // reference to their path finds the one read first.
    paths_.emplace(node->path, node.get());

    // Both lists are kept for after the loop, so the components are read before the children
    // whatever the order of the keys.
    const ContentJson* components = nullptr;
    const ContentJson* children = nullptr;
    for (const auto& [key, value] : j.items()) {
        const std::string keyPath = JsonPointerKey(path, key);
        if (key == "name") {
            continue;
        } else if (key == "tag") {
            if (!value.is_string()) {
                context_.Error(keyPath, "expected a tag name, found " + DescribeJson(value));
            } else if (project_ != nullptr && !project_->HasTag(value.get_ref<const std::string&>())) {
                context_.Error(keyPath, "unknown tag '" + value.get<std::string>() + "' (project.json lists the tags)");
            } else {
                node->tag = value.get<std::string>();
            }
        } else if (key == "layer") {
            ReadLayer(value, keyPath, *node);
        } else if (key == "active") {
            ReadContentValue(value, node->active, keyPath, context_);
        } else if (key == "transform") {
            ReadTransform(value, keyPath, *node);
        } else if (key == "components") {
            components = &value;
        } else if (key == "children") {
            children = &value;
        } else {
            context_.Error(keyPath, "unknown key '" + key + "' on object '" + node->name +
                                        "' (expected name, tag, layer, active, transform, components, children)");
        }
    }
    if (components != nullptr) {
        const std::string listPath = JsonPointerKey(path, "components");
        if (!components->is_array()) {
            context_.Error(listPath, "expected an array of components, found " + DescribeJson(*components));
        } else {
            for (std::size_t i = 0; i < components->size(); ++i)
                ReadComponent((*components)[i], JsonPointerIndex(listPath, i), *node);
        }
    }
    if (children != nullptr) {
        const std::string listPath = JsonPointerKey(path, "children");
        if (!children->is_array()) {
            // An object at level 63 may have children, which are then at level 64. At level 64 an
            // empty array still passes, but one entry is an error and is not read, which also ends
            // the recursion.
            context_.Error(listPath, "expected an array of objects, found " + DescribeJson(*children));
        } else if (depth >= kMaxObjectDepth && !children->empty()) {
            context_.Error(listPath, "expected objects nested at most " + std::to_string(kMaxObjectDepth) +
                                         " levels deep, found children below level " + std::to_string(kMaxObjectDepth) +
                                         " (they are not read)");
        } else {
            for (std::size_t i = 0; i < children->size(); ++i) {
                // A null child has already been reported; it is left out so that the tree holds no
                // null pointers for Create to walk into.
                if (auto child = ReadObject((*children)[i], JsonPointerIndex(listPath, i), node->path, depth + 1)) {
                    node->children.push_back(std::move(child));
                }
            }
        }
    }
    return node;
}

void TreeReader::ReadLayer(const ContentJson& value, const std::string& path, Node& node) {
    if (value.is_number_integer()) {
        long long layer = 0;
        // The range check is done in long long, so the cast to int happens only for values from 0
        // to 31.
        if (content_detail::ReadInteger(value, 0, 31, layer, path, context_)) node.layer = static_cast<int>(layer);
        return;
    }
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        // Without a project "Default" is the one known name, for layer 0. A negative result means
        // an unknown name.
        const int layer = project_ != nullptr ? project_->NameToLayer(name) : (name == "Default" ? 0 : -1);
        if (layer < 0) {
            context_.Error(path, "unknown layer '" + name + "' (project.json lists the layers)");
        } else {
            node.layer = layer;
        }
        return;
    }
    context_.Error(path, "expected a layer number (0 to 31) or name, found " + DescribeJson(value));
}

void TreeReader::ReadTransform(const ContentJson& value, const std::string& path, Node& node) {
    if (!value.is_object()) {
        context_.Error(path, "expected an object ({\"position\", \"scale\", \"rotation\"}), found " + DescribeJson(value));
        return;
    }
    for (const auto& [key, v] : value.items()) {
        const std::string keyPath = JsonPointerKey(path, key);
        // Taken per key, so that an error in one value does not stop a correct value beside it
        // from being stored.
        const std::size_t before = context_.ErrorCount();
        if (key == "position" || key == "scale") {
            // Scale starts from 1 and position from 0, so an axis that the read leaves untouched
            // gets the neutral value for its kind.
            Vector3 vector = key == "scale" ? Vector3{1.f, 1.f, 1.f} : Vector3{};
            ReadContentValue(v, vector, keyPath, context_);
            // The conditional picks which of the two optionals is assigned; after a failed read it
            // stays unset.
            if (context_.ErrorCount() == before) (key == "position" ? node.position : node.scale) = vector;
        } else if (key == "rotation") {
            float degrees = 0;
            ReadContentValue(v, degrees, keyPath, context_);
            if (context_.ErrorCount() == before) node.rotation = degrees;
        } else {
            context_.Error(keyPath, "unknown key '" + key + "' on a transform (expected position, scale, rotation)");
        }
    }
}

// Creates the component and sets its fields, but leaves it unattached. The keys are gathered first
// and acted on after the loop, since "enabled" and "fields" may come before the "type" they depend
// on.
void TreeReader::ReadComponent(const ContentJson& value, const std::string& path, Node& node) {
    if (!value.is_object()) {
        context_.Error(path, "expected a component ({\"type\", \"enabled\", \"fields\"}), found " + DescribeJson(value));
        return;
    }
    Part part;
    const ContentJson* fields = nullptr;
    bool hasType = false;
    for (const auto& [key, v] : value.items()) {
        const std::string keyPath = JsonPointerKey(path, key);
        if (key == "type") {
            // Set before the value is checked, so a "type" that is not a string gives one error
            // and not a second one about a missing type.
            hasType = true;
            if (!v.is_string()) {
                context_.Error(keyPath, "expected a component type name, found " + DescribeJson(v));
                continue;
            }
            const auto& name = v.get_ref<const std::string&>();
            part.type = ComponentRegistry::Find(name);
            if (part.type == nullptr) {
                context_.Error(keyPath, "unknown component type '" + name + "'" +
                                            (name == "Transform" ? " (an object's \"transform\" key sets its transform)" : ""));
            }
        } else if (key == "enabled") {
            bool enabled = true;
            const std::size_t before = context_.ErrorCount();
            ReadContentValue(v, enabled, keyPath, context_);
            if (context_.ErrorCount() == before) part.enabled = enabled;
        } else if (key == "fields") {
            fields = &v;
        } else {
            context_.Error(keyPath, "unknown key '" + key + "' on a component (expected type, enabled, fields)");
        }
    }
    if (!hasType) context_.Error(path, "expected a \"type\" naming the component type");
    // Each way of getting here has already recorded an error, and without a type there is nothing
    // to create or to read the fields with.
    if (part.type == nullptr) return;
    // An exception from a component's constructor becomes an error of this document, and reading
    // goes on with the next component.
    try {
        part.instance = part.type->create();
    } catch (const std::exception& e) {
        context_.Error(path, "could not create a " + part.type->name + ": " + e.what());
        return;
    }
    // Taken before the move into node.parts. The later move into the game object empties instance,
    // while Resolve and AssignReferences still need the address.
    part.raw = part.instance.get();
    // The flag belongs to Behaviour; for other components Create would have nothing to set it on.
    if (part.enabled && dynamic_cast<Behaviour*>(part.raw) == nullptr) {
        context_.Error(JsonPointerKey(path, "enabled"), part.type->name + " is not a behaviour and has no enabled flag");
        part.enabled.reset();
    }
    // Object references met here are queued in the context, not looked up: the object they name
    // may come later in the document.
    if (fields != nullptr) part.type->readFields(*part.raw, *fields, JsonPointerKey(path, "fields"), context_);
    node.parts.push_back(std::move(part));
}

// Matches the queued references against the Nodes just read, not against objects in the engine. It
// must run after the last ReadObject, since a reference may point to a later object, and before
// Create, so that a bad reference stops the document while nothing has been created.
void TreeReader::Resolve() {
    for (const PendingReference& ref : context_.references()) {
        const std::string& written = ref.text;
        auto it = paths_.find(ref.objectPath);
        if (it == paths_.end()) {
            context_.Error(ref.jsonPath, "reference '" + written + "' not found");
            continue;
        }
        Node* node = it->second;
        // A field that asks for no component type and has no accepts test takes a whole object.
        const bool objectField = ref.wanted == std::type_index(typeid(void)) && !ref.accepts;
        if (objectField && ref.componentType.empty()) {
            resolved_.push_back({&ref, node, nullptr, false});
            continue;
        }
        // Handled apart from the registered types, because an object's transform comes from its
        // "transform" key and need not be in its component list.
        if (ref.componentType == "Transform") {
            if (objectField || ref.wantsTransform) {
                resolved_.push_back({&ref, node, nullptr, true});
            } else {
                context_.Error(ref.jsonPath, "reference '" + written + "': a Transform does not fit this field");
            }
            continue;
        }
        const ComponentType* named = nullptr;
        if (!ref.componentType.empty()) {
            named = ComponentRegistry::Find(ref.componentType);
            if (named == nullptr) {
                context_.Error(ref.jsonPath, "reference '" + written + "': unknown component type '" + ref.componentType + "'");
                continue;
            }
        }
        Part* found = nullptr;
        // The first part in content order that passes both tests wins: it must be an instance of
        // the named type, if one is named, and fit the field, if the field has a test. isInstance
        // uses dynamic_cast, so a subclass matches its base's name.
        for (Part& part : node->parts) {
            if (named != nullptr && !named->isInstance(*part.raw)) continue;
            if (ref.accepts && !ref.accepts(*part.raw)) continue;
            found = &part;
            break;
        }
        if (found != nullptr) {
            resolved_.push_back({&ref, node, found, false});
        } else if (named == nullptr && ref.wantsTransform) {
            resolved_.push_back({&ref, node, nullptr, true});
        } else {
            std::string wanted = named != nullptr ? named->name : content_detail::ComponentName(ref.wanted);
            if (wanted.empty()) wanted = "component of the field's type";
            context_.Error(ref.jsonPath, "reference '" + written + "' not found: '" + ref.objectPath + "' has no " + wanted +
                                             (named != nullptr && ref.accepts ? " that fits the field" : ""));
        }
    }
}

// Creates the object for a Node and then, by recursion, for its children; the parent comes first
// because each child is created under it. Call it only when ok() holds, and once per Node, since
// it moves the component instances out.
void TreeReader::Create(Node& node, GameObject* parent) {
    GameObject& go = GameObject::Create(node.name, parent);
    node.object = &go;
    go.tag = node.tag;
    go.layer = node.layer;
    for (Part& part : node.parts) {
        Component* added = go.AddComponent(std::move(part.instance));
        // Compared with the address saved before the move, so both a null result and a different
        // component count as a refusal. The object is still built with its other components.
        part.attached = added != nullptr && added == part.raw;
        if (!part.attached) {
            Log::Error("Content " + context_.file() + ": '" + node.path + "' refused its " + part.type->name);
            continue;
        }
        if (part.enabled) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(added)) behaviour->SetEnabled(*part.enabled);
        }
    }
    // After the components: a Transform subclass among them has replaced the plain transform.
    Transform& transform = go.transform();
    if (node.position) transform.SetLocalPosition(*node.position);
    if (node.scale) transform.SetLocalScale(*node.scale);
    if (node.rotation) transform.SetLocalRotationZ(*node.rotation);
    for (auto& child : node.children)
        Create(*child, &go);
    // Done last, when the components and children are in place. "active": true makes no call.
    if (!node.active) go.SetActive(false);
}

// Runs after the last Create, because a reference may point forward in the tree or into another
// root. Fields that refer to a refused component are left unassigned.
void TreeReader::AssignReferences() {
    for (const Resolved& r : resolved_) {
        GameObject* go = r.node->object;
        if (go == nullptr) continue;
        Component* component = nullptr;
        if (r.transform) {
            // Asked of the live object here and not stored earlier, since a component added by
            // Create can replace the transform.
            component = &go->transform();
        } else if (r.part != nullptr) {
            if (!r.part->attached) continue; // refused at creation, already logged
            component = r.part->raw;
        }
        // component is null when the reference means the object itself.
        r.ref->assign(*go, component);
    }
}

// Reads the roots, then resolves once for the whole scene, so that references can cross from one
// root to another. A scene without "objects" is not an error and gives an empty list.
void ReadSceneRoots(const ContentJson& doc, TreeReader& reader, std::vector<std::unique_ptr<Node>>& roots) {
    auto& context = reader.context();
    if (!doc.is_object()) {
        context.Error("", "expected a scene ({\"objects\": [...]}), found " + DescribeJson(doc));
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "objects") {
            context.Error(JsonPointerKey("", key), "unknown key '" + key + "' in a scene (expected objects)");
            continue;
        }
        if (!value.is_array()) {
            context.Error("/objects", "expected an array of objects, found " + DescribeJson(value));
            continue;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (auto root = reader.ReadObject(value[i], JsonPointerIndex("/objects", i), "", 1)) roots.push_back(std::move(root));
        }
    }
    reader.Resolve();
}

// References resolve within the template alone. Paths start at its own root, so with a root
// "Bullet" its child is "Bullet/Trail" whatever parent the template is later built under.
std::unique_ptr<Node> ReadTemplateRoot(const ContentJson& doc, TreeReader& reader) {
    auto& context = reader.context();
    std::unique_ptr<Node> root;
    if (!doc.is_object() || !doc.contains("template")) {
        context.Error("", "expected a template ({\"template\": OBJECT}), found " + DescribeJson(doc));
        return root;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key == "template")
            root = reader.ReadObject(value, "/template", "", 1);
        else
            context.Error(JsonPointerKey("", key), "unknown key '" + key + "' in a template (expected template)");
    }
    reader.Resolve();
    return root;
}

// Appends to what is already in out, with a newline between entries but none at the end: "a" plus
// errors b and c gives "a", "b" and "c" on three lines.
void AppendLines(std::string& out, const std::vector<ContentError>& errors, std::size_t from) {
    for (std::size_t i = from; i < errors.size(); ++i) {
        if (!out.empty()) out += '\n';
        out += errors[i].ToString();
    }
}

} // namespace

// ---- ContentLoader ----

bool ContentLoader::BuildScene(const ContentJson& doc, const std::string& file, std::vector<ContentError>& errors,
                               const Project* project) {
    TreeReader reader(file, errors, project);
    std::vector<std::unique_ptr<Node>> roots;
    ReadSceneRoots(doc, reader, roots);
    // Nothing exists in the engine yet, so a scene with errors leaves no half-built objects
    // behind.
    if (!reader.ok()) return false;
    // Must stay open until the references are assigned, so it covers both the creation of the
    // roots and AssignReferences.
    ConstructionScope scope;
    for (auto& root : roots)
        reader.Create(*root, nullptr);
    reader.AssignReferences();
    return true;
}

// The reading half of BuildScene. Component instances are made so that their fields can be
// checked, and are destroyed with roots on return.
void ContentLoader::CheckScene(const ContentJson& doc, const std::string& file, std::vector<ContentError>& errors,
                               const Project* project) {
    TreeReader reader(file, errors, project);
    std::vector<std::unique_ptr<Node>> roots;
    ReadSceneRoots(doc, reader, roots);
}

GameObject* ContentLoader::BuildTemplate(const ContentJson& doc, const std::string& file, GameObject* parent,
                                         std::vector<ContentError>& errors, const Project* project) {
    TreeReader reader(file, errors, project);
    auto root = ReadTemplateRoot(doc, reader);
    if (!reader.ok() || root == nullptr) return nullptr;
    ConstructionScope scope;
    reader.Create(*root, parent);
    reader.AssignReferences();
    // The Nodes are freed on return; the pointer is to the game object that Create made for the
    // root.
    return root->object;
}

void ContentLoader::CheckTemplate(const ContentJson& doc, const std::string& file, std::vector<ContentError>& errors,
                                  const Project* project) {
    TreeReader reader(file, errors, project);
    ReadTemplateRoot(doc, reader);
}

std::shared_ptr<const void> ContentLoader::ReadDataAsset(const ContentJson& doc, const std::string& file,
                                                         std::vector<ContentError>& errors, const Project* project,
                                                         std::type_index& type) {
    ContentReadContext context(file, errors);
    if (project != nullptr && !project->contentDir.empty()) context.resourcesDir = project->contentDir / "resources";
    context.project = project;
    // The vector may already hold errors of other documents, so the test at the end is for growth.
    const std::size_t before = errors.size();
    if (!doc.is_object()) {
        context.Error("", "expected a data asset ({\"type\", \"fields\"}), found " + DescribeJson(doc));
        return nullptr;
    }
    const DataAssetType* assetType = nullptr;
    const ContentJson* fields = nullptr;
    for (const auto& [key, value] : doc.items()) {
        const std::string keyPath = JsonPointerKey("", key);
        if (key == "type") {
            if (!value.is_string()) {
                context.Error(keyPath, "expected a data-asset type name, found " + DescribeJson(value));
                continue;
            }
            assetType = DataAssetRegistry::Find(value.get_ref<const std::string&>());
            if (assetType == nullptr) context.Error(keyPath, "unknown data-asset type '" + value.get<std::string>() + "'");
        } else if (key == "fields") {
            fields = &value;
        } else {
            context.Error(keyPath, "unknown key '" + key + "' in a data asset (expected type, fields)");
        }
    }
    if (assetType == nullptr) return nullptr;
    // A record without "fields" is read from an empty object, so its reader runs in that case too.
    static const ContentJson kNoFields = ContentJson::object();
    auto record = assetType->read(fields != nullptr ? *fields : kNoFields, "/fields", context);
    // Reading the record only queues its references. There is no object tree to resolve them in,
    // so each one is turned into an error before the final test.
    for (const PendingReference& ref : context.references()) {
        context.Error(ref.jsonPath, "a data asset cannot reference objects ('" + ref.objectPath + "')");
    }
    if (errors.size() != before) return nullptr;
    // Written only on success. The record is returned as a pointer to void, so the caller needs
    // this to know which type to cast it back to.
    type = assetType->type;
    return record;
}

// ---- ContentSceneSource ----

ContentSceneSource::ContentSceneSource(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
    // If loading fails, project_ stays default-constructed and the errors are kept for
    // projectErrors().
    if (auto project = Project::Load(contentDir_, projectErrors_)) project_ = std::move(*project);
    // Set after the load, because the assignment above replaces the whole project.
    project_.contentDir = contentDir_;
    for (const auto& e : projectErrors_)
        Log::Error("Content: " + e.ToString());
}

bool ContentSceneSource::Has(const std::string& name) const {
    // A negative index means that the scene is not in the build list.
    return project_.BuildIndex(name) >= 0;
}

int ContentSceneSource::BuildIndex(const std::string& name) const {
    return project_.BuildIndex(name);
}

bool ContentSceneSource::Build(const std::string& name, Scene& scene, std::string& error) {
    (void)scene; // GameObject::Create puts the objects into the scene being built
    if (!Has(name)) {
        error = "scene '" + name + "' is not in the build list of " + (contentDir_ / "project.json").string();
        return false;
    }
    const auto file = contentDir_ / "scenes" / (name + ".json");
    std::vector<ContentError> errors;
    ContentJson doc;
    // The scene is built only if its file could be read; either step leaves its errors in the same
    // list.
    if (ReadContentJson(file, doc, errors) && ContentLoader::BuildScene(doc, file.string(), errors, &project_)) return true;
    AppendLines(error, errors, 0);
    return false;
}

// Errors in the project file are returned but do not stop the source from being installed. The
// project and the resource directory are set before the source, so both are in place once scenes
// can come from it.
std::vector<ContentError> UseContent(const std::filesystem::path& contentDir) {
    auto source = std::make_shared<ContentSceneSource>(contentDir);
    Project::SetCurrent(source->project());
    Resources::SetContentDir(contentDir);
    SceneManager::SetSource(source);
    return source->projectErrors();
}

std::vector<ContentError> CheckContent(const std::filesystem::path& contentDir) {
    std::vector<ContentError> errors;
    Project project;
    // After a failed load the check goes on with a default project, so the scene and resource
    // files are still examined.
    if (auto loaded = Project::Load(contentDir, errors)) project = std::move(*loaded);
    project.contentDir = contentDir;

    const auto scenesDir = contentDir / "scenes";
    std::vector<std::filesystem::path> checked;
    for (std::size_t i = 0; i < project.scenes.size(); ++i) {
        const auto file = scenesDir / (project.scenes[i] + ".json");
        // Whatever lies there is read (the reader refuses what is not a regular file); only
        // nothing at all is a missing scene.
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is gone counts as present
        // and goes on to the reader.
        if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
            errors.push_back({(contentDir / "project.json").string(), JsonPointerIndex("/scenes", i),
                              "scene '" + project.scenes[i] + "' has no file " + file.string()});
            continue;
        }
        ContentJson doc;
        if (ReadContentJson(file, doc, errors)) ContentLoader::CheckScene(doc, file.string(), errors, &project);
        // Added even when reading failed, so the pass below does not report the same file again.
        checked.push_back(file);
    }
    // Scene files outside the build list cannot be loaded, but are checked all the same.
    for (const auto& file : ListJsonFiles(scenesDir, false)) {
        // Paths are compared as spelled, so both passes must form them from the same scenesDir.
        if (std::find(checked.begin(), checked.end(), file) != checked.end()) continue;
        ContentJson doc;
        if (ReadContentJson(file, doc, errors)) ContentLoader::CheckScene(doc, file.string(), errors, &project);
    }

    for (const auto& file : ListJsonFiles(contentDir / "resources", true)) {
        ContentJson doc;
        if (!ReadContentJson(file, doc, errors)) continue;
        if (!doc.is_object()) continue; // a table or text of some other reader
        // Tested first: a document with both keys is checked as a template, where "type" is then
        // reported as an unknown key.
        if (doc.contains("template")) {
            ContentLoader::CheckTemplate(doc, file.string(), errors, &project);
        } else if (doc.contains("type")) {
            // type_index has no default constructor, so it needs a start value. The result is not
            // used; the check is after the errors.
            std::type_index type = typeid(void);
            ContentLoader::ReadDataAsset(doc, file.string(), errors, &project, type);
        }
    }
    return errors;
}

} // namespace engine
