#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// CFDI files with the namespace and schema location of each complement
// declared on the root element instead of on the complement, and the
// indentation the system writes rewritten XML with.
//
// The documents are held in a small tree of their own: attributes keep the
// order they were written in (QDom keeps them in a hash, so a rewritten
// file would change from run to run), and line breaks between elements are
// written as CR LF, not as character references.
namespace ProdigiaXMLPatch {

struct NodoXml {
    enum class Tipo { Elemento, Texto, CData, Comentario, Instruccion, Dtd };
    Tipo tipo = Tipo::Elemento;
    QString nombre; // an element's qualified name, an instruction's target
    QList<QPair<QString, QString>> atributos; // in document order, declarations included
    QString texto;                           // text, comment, instruction data, DTD
    QList<NodoXml> hijos;

    bool EsTexto() const { return tipo == Tipo::Texto || tipo == Tipo::CData; }
    std::optional<QString> Atributo(const QString &nombreAtributo) const;
    // Changes the attribute in its place, or adds it at the end.
    void FijarAtributo(const QString &nombreAtributo, const QString &valor);
    void QuitarAtributo(const QString &nombreAtributo);
    // The first child element of that qualified name, or null.
    NodoXml *Hijo(const QString &nombreHijo);
};

struct DocumentoXml {
    QString declaracion; // the content of "<?xml ...?>", empty when none
    QList<NodoXml> nodos; // the root element and what stands beside it

    // Read without validation, whitespace-only text between elements
    // dropped; nothing when the text is not well-formed XML.
    static std::optional<DocumentoXml> Cargar(const QString &texto);
    // The same from a file's bytes, decoded as they declare.
    static std::optional<DocumentoXml> Cargar(const QByteArray &bytes);
    NodoXml *Raiz();
    QString Texto() const;
};

// The text with the declarations moved (pago10, implocal, cce11,
// detallista, ine, nomina12, notariospublicos, servicioparcial and
// vehiculousado under cfdi:Complemento, and the first iedu:instEducativas
// anywhere). A text that is not XML comes back as it is; so does one whose
// root has no xsi:schemaLocation while a complement has one, with the reason
// in error.
QString AjustarNamespacesXML(const QString &textoXML, QString *error = nullptr);

// Moves one complement's declaration and schema location (each may be
// absent: empty names) to the root. False, with nothing moved, when the
// root has no xsi:schemaLocation to append the location to.
bool MoverNamespaceComplemento(DocumentoXml &documento, NodoXml &elemento, const QString &declaracion,
                               const QString &ubicacion);

// Rewrites the file: the declarations moved, one declaration
// "version='1.0' encoding='UTF-8'", indented, written whole. A file that
// does not load, or whose declarations cannot move, is left untouched.
bool AjustarArchivoXML(const QString &ruta, QString *error = nullptr);

} // namespace ProdigiaXMLPatch

namespace ModPacProdigia {

// Indents the tree below nodo, which stands at sangria blanks: two blanks a
// level, CR LF after every element below the root, elements holding only
// text on one line. Callers pass the root element and 0.
void IndentarNodoXML(ProdigiaXMLPatch::NodoXml &nodo, int sangria);

} // namespace ModPacProdigia
