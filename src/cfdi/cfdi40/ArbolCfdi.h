#pragma once

#include <QList>
#include <QString>

// One CFDI document as a tree of values, from which both its original string
// and its XML file are written, so that the two can never disagree: the
// string is what the tax authority's XSLT derives from that very XML.
namespace ArbolCfdi {

// How the authority's XSLT takes an attribute into the original string.
enum class Marca {
    Requerido, // "|" and its value, even when the XML leaves it out
    Opcional,  // only when the XML carries it, even empty
    Ninguna,   // never (namespaces, Sello, Certificado)
};

struct Atributo {
    QString nombre;
    QString valor; // as the document holds it: no escaping
    Marca marca = Marca::Requerido;
    bool enXml = true;
    // In the string it follows this child instead of preceding the children
    // (the document-level tax totals follow their groups).
    int trasHijo = -1;
};

struct Elemento {
    QString nombre;
    QList<Atributo> atributos;
    QList<Elemento> hijos;
    QString sangria;        // what opens its line (tabs, a blank)
    QString sangriaCierre;  // what opens its end tag's line
    bool cierreAparte = false; // an end tag of its own even without children
    bool atributosAparte = false; // its attributes on a line of their own, after the name's
    QList<QString> lineasCrudas; // verbatim lines after the children (the stamp); never in the string

    Elemento &Agregar(const QString &nombreAtributo, const QString &valor, Marca marca = Marca::Requerido);
    // The same at position 'lugar' of the attributes, before the one there.
    Elemento &Insertar(qsizetype lugar, const QString &nombreAtributo, const QString &valor,
                       Marca marca = Marca::Requerido);
    // Kept in the tree for the string (a required value the XML leaves out)
    // or dropped (an optional one), according to its mark.
    Elemento &AgregarSi(bool escrito, const QString &nombreAtributo, const QString &valor,
                        Marca marca = Marca::Opcional);
    Elemento &Hijo(const QString &nombreHijo, const QString &sangriaHijo);
};

// Characters XML 1.0 cannot carry (controls other than tab, LF and CR,
// unpaired surrogates, U+FFFE and U+FFFF) removed: what the XML cannot
// hold must not be sealed either.
QString SoloCaracteresXml(const QString &texto);
// XPath normalize-space: runs of blank, tab, CR and LF become one blank, and
// none is left at either end.
QString NormalizarEspacios(const QString &texto);
// & < > " ' as entities, for an attribute value between double quotes.
QString EscaparAtributo(const QString &valor);

// The issuer's RFC the tree carries: the Rfc of its cfdi:Emisor (rfc in a
// CFDI 3.2); empty when it has none.
QString RfcEmisor(const Elemento &raiz);

// "||" + every value in the XSLT's order, each as "|" + normalize-space + "||".
QString CadenaOriginal(const Elemento &raiz);
// The values of one element and its children alone, each "|" + normalize-space.
QString Valores(const Elemento &elemento);
// The XML declaration and one element per line, each line ended by CR LF.
QString TextoXml(const Elemento &raiz);
// The bytes of a file of that text: a UTF-8 byte-order mark, then UTF-8.
QByteArray BytesXml(const QString &textoXml);
// One element and its children, without the declaration.
QString TextoElemento(const Elemento &elemento);

} // namespace ArbolCfdi
