/*
 * Moves the namespace declarations and schema locations of known CFDI complements up to the root
 * element, rewriting the document through a small tree of its own. Leer builds that tree with
 * QXmlStreamReader and namespace processing off, so names keep their prefixes and xmlns attributes
 * are plain attributes. AjustarDocumento picks the complements under cfdi:Complemento and the
 * first iedu:instEducativas anywhere, checks that every location can go to the root, then moves
 * each with MoverNamespaceComplemento. Texto writes the tree back, and AjustarArchivoXML also
 * resets the declaration, indents with IndentarNodoXML and stores the file in UTF-8.
 */
#include "ProdigiaXMLPatch.h"

#include "core/base/ArchivoEntero.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ProdigiaXMLPatch {

namespace {

// Matched by its qualified name, so a root that gives the schema-instance namespace another prefix
// counts as having no location.
const QString Ubicacion = u"xsi:schemaLocation"_s;
const QString SaltoLinea = u"\r\n"_s;

// Under cfdi:Complemento, in the order their locations are appended.
const char *const Complementos[] = {
    "pago10:Pagos",
    "implocal:ImpuestosLocales",
    "cce11:ComercioExterior",
    "detallista:detallista",
    "ine:INE",
    "nomina12:Nomina",
    "notariospublicos:NotariosPublicos",
    "servicioparcial:parcialesconstruccion",
    "vehiculousado:VehiculoUsado",
};

// Text escapes &, < and >; attribute values also escape quotes, tab, line feed and carriage return
// as character references, since a parser turns those raw characters inside an attribute into
// spaces.
QString Escapar(const QString &texto, bool atributo)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&': r += u"&amp;"_s; break;
        case '<': r += u"&lt;"_s; break;
        case '>': r += u"&gt;"_s; break;
        case '"': r += atributo ? u"&quot;"_s : u"\""_s; break;
        case '\t': r += atributo ? u"&#x9;"_s : u"\t"_s; break;
        case '\n': r += atributo ? u"&#xA;"_s : u"\n"_s; break;
        case '\r': r += atributo ? u"&#xD;"_s : u"\r"_s; break;
        default: r += c;
        }
    }
    return r;
}

void Escribir(const NodoXml &n, QString &salida)
{
    switch (n.tipo) {
    case NodoXml::Tipo::Texto: salida += Escapar(n.texto, false); return;
    // CDATA and comment text is written back as read, with no escaping.
    case NodoXml::Tipo::CData: salida += u"<![CDATA["_s + n.texto + u"]]>"_s; return;
    case NodoXml::Tipo::Comentario: salida += u"<!--"_s + n.texto + u"-->"_s; return;
    case NodoXml::Tipo::Instruccion:
        salida += u"<?"_s + n.nombre + (n.texto.isEmpty() ? QString() : u' ' + n.texto) + u"?>"_s;
        return;
    case NodoXml::Tipo::Dtd: salida += n.texto; return;
    case NodoXml::Tipo::Elemento: break;
    }
    salida += u'<' + n.nombre;
    for (const auto &[nombre, valor] : n.atributos)
        salida += u' ' + nombre + u"=\""_s + Escapar(valor, true) + u'"';
    // An element with no children is written self-closing; since Leer drops whitespace-only text,
    // <a> </a> comes back as <a/>.
    if (n.hijos.isEmpty()) {
        salida += u"/>"_s;
        return;
    }
    salida += u'>';
    for (const NodoXml &h : n.hijos)
        Escribir(h, salida);
    salida += u"</"_s + n.nombre + u'>';
}

NodoXml Hoja(NodoXml::Tipo tipo, const QString &texto, const QString &nombre = {})
{
    NodoXml n;
    n.tipo = tipo;
    n.texto = texto;
    n.nombre = nombre;
    return n;
}

// Depth-first in document order, n itself first: the first element with that qualified name, or
// null.
NodoXml *Buscar(NodoXml &n, const QString &nombre)
{
    if (n.tipo == NodoXml::Tipo::Elemento && n.nombre == nombre)
        return &n;
    for (NodoXml &h : n.hijos)
        if (NodoXml *e = Buscar(h, nombre))
            return e;
    return nullptr;
}

bool Mover(DocumentoXml &doc, NodoXml &elemento)
{
    // The declaration's name comes from the element's prefix: "pago10:Pagos" gives "xmlns:pago10".
    // Each name is passed only when the element carries that attribute, and empty otherwise, which
    // makes MoverNamespaceComplemento skip that half.
    const QString declaracion = u"xmlns:"_s + elemento.nombre.section(u':', 0, 0);
    return MoverNamespaceComplemento(doc, elemento, elemento.Atributo(declaracion) ? declaracion : QString(),
                                     elemento.Atributo(Ubicacion) ? Ubicacion : QString());
}

} // namespace

// nullopt tells an absent attribute from one present with an empty value; with duplicates the
// first one wins.
std::optional<QString> NodoXml::Atributo(const QString &nombreAtributo) const
{
    for (const auto &[n, v] : atributos)
        if (n == nombreAtributo)
            return v;
    return std::nullopt;
}

// An existing attribute keeps its position and a new one goes last, so the written order follows
// the order read.
void NodoXml::FijarAtributo(const QString &nombreAtributo, const QString &valor)
{
    for (auto &[n, v] : atributos)
        if (n == nombreAtributo) {
            v = valor;
            return;
        }
    atributos.append({nombreAtributo, valor});
}

void NodoXml::QuitarAtributo(const QString &nombreAtributo)
{
    // Removes every attribute of that name.
    atributos.removeIf([&](const auto &a) { return a.first == nombreAtributo; });
}

// Direct children only, compared by qualified name.
NodoXml *NodoXml::Hijo(const QString &nombreHijo)
{
    for (NodoXml &h : hijos)
        if (h.tipo == Tipo::Elemento && h.nombre == nombreHijo)
            return &h;
    return nullptr;
}

namespace {

std::optional<DocumentoXml> Leer(QXmlStreamReader &r)
{
    // Off, so that names compare with their prefixes, as every lookup in this file does.
    r.setNamespaceProcessing(false);
    DocumentoXml doc;
    QList<NodoXml> pila;
    // A finished node joins the element still open on top of the stack, or the document's top
    // level when none is open.
    const auto agregar = [&](NodoXml n) { (pila.isEmpty() ? doc.nodos : pila.last().hijos).append(std::move(n)); };
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            // A declaration is rebuilt only when the input had one; its encoding and standalone
            // parts follow what was read.
            if (r.documentVersion().isEmpty())
                break;
            doc.declaracion = u"version=\""_s + r.documentVersion().toString() + u'"';
            if (!r.documentEncoding().isEmpty())
                doc.declaracion += u" encoding=\""_s + r.documentEncoding().toString() + u'"';
            if (r.isStandaloneDocument())
                doc.declaracion += u" standalone=\"yes\""_s;
            break;
        case QXmlStreamReader::StartElement: {
            NodoXml e;
            e.nombre = r.qualifiedName().toString();
            for (const QXmlStreamAttribute &a : r.attributes())
                e.atributos.append({a.qualifiedName().toString(), a.value().toString()});
            // An element is attached to its parent only at its end tag, once all its children have
            // been collected in order.
            pila.append(std::move(e));
            break;
        }
        case QXmlStreamReader::EndElement: {
            NodoXml e = pila.takeLast();
            agregar(std::move(e));
            break;
        }
        case QXmlStreamReader::Characters:
            // CDATA is always kept; plain text only when it is not all whitespace and lies inside
            // an element, so indentation and text around the root are dropped.
            if (r.isCDATA())
                agregar(Hoja(NodoXml::Tipo::CData, r.text().toString()));
            else if (!r.isWhitespace() && !pila.isEmpty())
                agregar(Hoja(NodoXml::Tipo::Texto, r.text().toString()));
            break;
        case QXmlStreamReader::Comment: agregar(Hoja(NodoXml::Tipo::Comentario, r.text().toString())); break;
        case QXmlStreamReader::ProcessingInstruction:
            agregar(Hoja(NodoXml::Tipo::Instruccion, r.processingInstructionData().toString(),
                         r.processingInstructionTarget().toString()));
            break;
        case QXmlStreamReader::DTD: agregar(Hoja(NodoXml::Tipo::Dtd, r.text().toString())); break;
        default: break;
        }
    }
    // A parse error or a document with no element yields nullopt, which lets every caller take
    // Raiz as non-null.
    if (r.hasError() || !doc.Raiz())
        return std::nullopt;
    return doc;
}

} // namespace

std::optional<DocumentoXml> DocumentoXml::Cargar(const QString &texto)
{
    QXmlStreamReader r(texto);
    return Leer(r);
}

std::optional<DocumentoXml> DocumentoXml::Cargar(const QByteArray &bytes)
{
    QXmlStreamReader r(bytes);
    return Leer(r);
}

NodoXml *DocumentoXml::Raiz()
{
    for (NodoXml &n : nodos)
        if (n.tipo == NodoXml::Tipo::Elemento)
            return &n;
    return nullptr;
}

QString DocumentoXml::Texto() const
{
    QStringList partes;
    if (!declaracion.isEmpty())
        partes.append(u"<?xml "_s + declaracion + u"?>"_s);
    for (const NodoXml &n : nodos) {
        QString parte;
        Escribir(n, parte);
        partes.append(parte);
    }
    // Each top-level part stands on its own line: the declaration, any comments or instructions,
    // and the root.
    return partes.join(SaltoLinea);
}

bool MoverNamespaceComplemento(DocumentoXml &documento, NodoXml &elemento, const QString &declaracion,
                               const QString &ubicacion)
{
    // Precondition: the document has a root element, which every document Cargar returns has.
    NodoXml *raiz = documento.Raiz();
    const std::optional<QString> valorDeclaracion = elemento.Atributo(declaracion);
    const std::optional<QString> valorUbicacion = elemento.Atributo(ubicacion);
    const std::optional<QString> ubicacionRaiz = raiz->Atributo(Ubicacion);
    // Refused before any change: a location with no root location to join leaves both elements
    // untouched.
    if (!ubicacion.isEmpty() && valorUbicacion && !ubicacionRaiz)
        return false;
    if (!declaracion.isEmpty() && valorDeclaracion) {
        // A root declaration of the same name is overwritten with the element's value.
        raiz->FijarAtributo(declaracion, *valorDeclaracion);
        elemento.QuitarAtributo(declaracion);
    }
    if (!ubicacion.isEmpty() && valorUbicacion) {
        // Appended after a space: a root "A a.xsd" and an element "B b.xsd" give "A a.xsd B
        // b.xsd". The root attribute is always xsi:schemaLocation, whatever name ubicacion had.
        raiz->FijarAtributo(Ubicacion, *ubicacionRaiz + u' ' + *valorUbicacion);
        elemento.QuitarAtributo(ubicacion);
    }
    return true;
}

namespace {

// The document with the declarations moved; false with the reason when the
// root cannot take a location.
bool AjustarDocumento(DocumentoXml &doc, QString &motivo)
{
    NodoXml *raiz = doc.Raiz();
    // Complements are looked for only when the root is cfdi:Comprobante, and only the first child
    // of each name, in the order of Complementos.
    NodoXml *complemento = raiz->nombre == QLatin1String("cfdi:Comprobante")
                               ? raiz->Hijo(u"cfdi:Complemento"_s)
                               : nullptr;
    QList<NodoXml *> elementos;
    if (complemento)
        for (const char *nombre : Complementos)
            if (NodoXml *e = complemento->Hijo(QString::fromLatin1(nombre)))
                elementos.append(e);
    // The education element is searched anywhere in the document, and only its first match is
    // moved.
    for (NodoXml &n : doc.nodos)
        if (NodoXml *iedu = Buscar(n, u"iedu:instEducativas"_s)) {
            elementos.append(iedu);
            break;
        }
    // Checked first, so that a refusal leaves the document as it was.
    for (NodoXml *e : std::as_const(elementos))
        if (e->Atributo(Ubicacion) && !raiz->Atributo(Ubicacion)) {
            motivo = u"La raíz del CFDI no tiene xsi:schemaLocation para el complemento "_s + e->nombre;
            return false;
        }
    for (NodoXml *e : std::as_const(elementos))
        Mover(doc, *e);
    return true;
}

} // namespace

// The output is the re-serialized tree, so whitespace between elements is gone even when nothing
// moves.
QString AjustarNamespacesXML(const QString &textoXML, QString *error)
{
    std::optional<DocumentoXml> doc = DocumentoXml::Cargar(textoXML);
    // Text that does not parse comes back as given, and error is not written.
    if (!doc)
        return textoXML;
    QString motivo;
    if (!AjustarDocumento(*doc, motivo)) {
        if (error)
            *error = motivo;
        return textoXML;
    }
    return doc->Texto();
}

bool AjustarArchivoXML(const QString &ruta, QString *error)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"No se pudo leer el XML "_s + ruta;
        return false;
    }
    // The reader decodes the bytes as their declaration or byte-order mark says.
    std::optional<DocumentoXml> doc = DocumentoXml::Cargar(f.readAll());
    f.close();
    // Preset for the parse failure; AjustarDocumento overwrites it only when it refuses.
    QString motivo = u"El archivo no es XML: "_s + ruta;
    if (!doc || !AjustarDocumento(*doc, motivo)) {
        if (error)
            *error = motivo;
        return false;
    }
    // The declaration says UTF-8 to match the bytes written below, whatever the input's encoding
    // was.
    doc->declaracion = u"version='1.0' encoding='UTF-8'"_s;
    // Drops any top-level instruction named xml, so the file holds only the declaration just set.
    doc->nodos.removeIf([](const NodoXml &n) {
        return n.tipo == NodoXml::Tipo::Instruccion && n.nombre.compare(u"xml"_s, Qt::CaseInsensitive) == 0;
    });
    // The root exists here, since Cargar succeeded.
    ModPacProdigia::IndentarNodoXML(*doc->Raiz(), 0);
    // A line break closes the file, and error is handed to the write for its own failure text.
    return ModEstandar::EscribirArchivoEntero(ruta, (doc->Texto() + SaltoLinea).toUtf8(), error);
}

} // namespace ProdigiaXMLPatch

namespace ModPacProdigia {

// Lays out an element's children one per line for the written file. A node EsTexto accepts, an
// element without children, or one whose children are all text is left alone, so
// <cfdi:Rfc>X</cfdi:Rfc> stays on one line.
void IndentarNodoXML(ProdigiaXMLPatch::NodoXml &nodo, int sangria)
{
    using ProdigiaXMLPatch::NodoXml;
    if (nodo.EsTexto() || nodo.hijos.isEmpty())
        return;
    const bool conElementos =
        std::any_of(nodo.hijos.cbegin(), nodo.hijos.cend(), [](const NodoXml &h) { return !h.EsTexto(); });
    if (!conElementos)
        return;
    // Each child that is not text stands on a line of its own, two blanks
    // deeper; the end tag of an element below the root lines up with its
    // start tag.
    const QString blancos(sangria + 2, u' ');
    QList<NodoXml> hijos;
    // For the root (sangria 0) with children A and B the list becomes line break, two blanks, A,
    // line break, two blanks, B, line break; one level down the blanks are four, and two more
    // stand before the end tag.
    hijos.append(ProdigiaXMLPatch::Hoja(NodoXml::Tipo::Texto, u"\r\n"_s));
    for (NodoXml &h : nodo.hijos) {
        if (h.EsTexto()) {
            // Text children keep their place with no blanks added around them.
            hijos.append(std::move(h));
            continue;
        }
        // Indented before it is moved into the new list, two blanks deeper than this node.
        IndentarNodoXML(h, sangria + 2);
        hijos.append(ProdigiaXMLPatch::Hoja(NodoXml::Tipo::Texto, blancos));
        hijos.append(std::move(h));
        hijos.append(ProdigiaXMLPatch::Hoja(NodoXml::Tipo::Texto, u"\r\n"_s));
    }
    if (sangria > 0)
        hijos.append(ProdigiaXMLPatch::Hoja(NodoXml::Tipo::Texto, QString(sangria, u' ')));
    nodo.hijos = std::move(hijos);
}

} // namespace ModPacProdigia
