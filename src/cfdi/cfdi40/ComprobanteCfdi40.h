#pragma once

#include "ArbolCfdi.h"

#include "core/base/ErrorBD.h"
#include "core/db/SeriesDocumentos.h"

#include <QString>
#include <QVariant>

#include <optional>

class Consulta;

// The tree of one saved invoice, credit, debit or discount note, read from
// its rows; the original string and the XML file are both written from it.
namespace ComprobanteCfdi40 {

// What a series names through the branches (one table for every writer).
using SeriesDocumentos::TipoDeSerie;
using SeriesDocumentos::TipoSerie;
// The same, refusing a series no branch declares.
[[nodiscard]] bool SerieDeclarada(const QString &serie, TipoSerie &tipo, ErrorBD &error);

enum class Para {
    Cadena,  // in the save: certificate number from VARSIS, no seal yet
    Archivo, // the file: seal, certificate number and stamp of the stored row
};

// Where a document's stamp goes in its file.
enum class LugarTimbre {
    Propio,        // a cfdi:Complemento of its own, at the end
    EnComplemento, // the raw lines of the cfdi:Complemento the tree ends with
    Ninguno,       // nowhere: the document carries no complement to hold it
};

struct Lectura {
    ArbolCfdi::Elemento raiz;
    TipoSerie tipo;
    QString uuid;     // the stored stamp's, when stamped
    QString sello;    // the stored seal, or the one this save made (SellarCadena40)
    QString noCertificado; // the VARSIS certificate number (Para::Cadena)
    QString archivoCertificado; // VARSIS's certificate file, as read
    LugarTimbre lugarTimbre = LugarTimbre::Propio;
    // The original string a save stored from this tree (Para::Cadena), so
    // that the same save writes its file from the tree instead of reading
    // the rows again.
    QString cadena;
};

// False with the reason in error (the database's, or a refusal such as an
// unknown series, a missing document or an unreadable certificate).
[[nodiscard]] bool Leer(const QString &serie, int folio, Para para, Lectura &lectura, ErrorBD &error);

// The exchange rate as the document carries it wherever it is written
// (string, XML, printout): the stored rate with up to six decimals and no
// trailing zeros, whatever the currency's decimals, since a zero-decimal
// currency would otherwise write a rate the schema refuses. NULL gives "".
QString TextoTipoCambio(const QVariant &tipoCambio);

// "000": a stored key "2" is "002"; a key that is no number stays as it is.
QString ClaveImpuesto(const QString &clave);

// The stamp is read where it stands, inside the document whose root binds
// its prefixes: one TimbreFiscalDigital whose seal attribute (atributoSello:
// "SelloCFD", or "selloCFD" in a CFDI 3.2) is this document's seal. False
// with the reason in motivo.
bool TimbreValido(const QString &textoXml, const QString &sello, const QString &atributoSello, QString &motivo);

// A tree read for the string becomes the file's: the seal and the
// certificate's text go where the root keeps room for them.
void Sellar(Lectura &lectura, const QString &sello, const QString &certificado);
// The stored stamp (TIMBRADO, as the PAC returned it) into the tree, where
// lugarTimbre says.
void Timbrar(Lectura &lectura, const QString &timbrado);
// The inverse of Timbrar on a tree read of a stamped document: the tree of
// the file as it was sealed.
void QuitarTimbre(Lectura &lectura);

// What the readers of this folder share.
QString Recortado(const QVariant &v);
// NormalizarTexto, then trimmed.
QString Limpio(const QVariant &v);
// In capitals, trimmed: an RFC as the authority's schema takes it.
QString Mayusculas(const QVariant &v);
// Wall-clock time as stored, whatever the time zone of the workstation.
QString TextoFecha(const QVariant &v);
bool Fallar(ErrorBD &error, const Consulta &q);
bool Rechazar(ErrorBD &error, const QString &motivo);
// The document's related CFDI, one group per type, types and UUIDs ascending.
[[nodiscard]] bool Relacionados(const QString &serie, int folio, ArbolCfdi::Elemento &comprobante, ErrorBD &error);

// The stored seal, certificate number and stamp of a sealed document, and
// the certificate's text read now.
struct Electronicos {
    QString sello, noCertificado, uuid, timbrado, certificado;
};
[[nodiscard]] bool LeerElectronicos(const QString &serie, int folio, const QString &archivoCertificado,
                                    Electronicos &e, ErrorBD &error);
// The certificate's text (base64 of its DER) from its file in the data
// folder; empty when it cannot be read.
QString CertificadoDeArchivo(const QString &archivoCertificado);
// The root's Certificado, which only the file shows, after NoCertificado.
void AgregarCertificado(ArbolCfdi::Elemento &raiz, Para para, const QString &certificado);

// LeerEmisor and, for the file, LeerElectronicos: the certificate number
// from VARSIS into lectura, the stored seal and UUID too for the file; the
// number the root carries (the stored one for the file) into noCertificado.
[[nodiscard]] bool LeerEmisorYSello(const QString &serie, int folio, Para para, Lectura &lectura,
                                    QVariantList &varsis, Electronicos &e, QString &noCertificado, ErrorBD &error);

// The first row of a catalog look-up whose one "?" takes the code trimmed
// (the database compares without letter case); empty when none.
[[nodiscard]] bool BuscarClave(const QString &sql, const QString &codigo, QVariantList &fila, ErrorBD &error);

// The root element up to its seal: namespaces (the Pagos 2.0 one with
// conPagos), Version, Serie, Folio, Fecha and Sello, which only the file
// shows.
void Raiz(ArbolCfdi::Elemento &c, bool conPagos, const QString &serie, int folio, const QVariant &fecha, Para para,
          const QString &sello);

// The issuer's settings: RFC, Denominacion, FacAtrAdquirente, CERTIFICADO
// and ARCHCERTIFICADO, NULL as empty.
[[nodiscard]] bool LeerEmisor(QVariantList &varsis, ErrorBD &error);

// A currency in CAT_MONEDA: its key and decimals; one it lacks keeps its
// code as given and no decimals. A matched row without decimals is refused.
[[nodiscard]] bool BuscarMoneda(const QString &moneda, QString &clave, std::optional<int> &decimales, ErrorBD &error);

} // namespace ComprobanteCfdi40
