#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QList>
#include <QString>

// The cancellation request of a document (CANCELACION, one row per
// document) and what the reason window looks up: the reasons, the
// substituting folio fiscal, the path of the signed request.
namespace SolicitudCancelacion {

struct Motivo {
    QString clave;
    QString texto; // the list item
    QString descripcion;
    QString accion;
    bool sustituye; // asks for the substituting folio fiscal
};
const QList<Motivo> &Motivos();
// The reason of that key, or null.
const Motivo *MotivoDe(const QString &clave);

// A request as the window records it.
struct Solicitud {
    QString sucursal, serie;
    qint32 folio = 0;
    QString rfcReceptor, motivo, uuid, uuidSustituye;
    Decimal total;
};

// The stored request of the document, if any: its reason and substituting
// folio fiscal. 'existe' false when the document has no row.
struct Guardada {
    bool existe = false;
    QString motivo, uuidSustituye;
};
[[nodiscard]] bool Leer(const QString &serie, qint32 folio, Guardada &guardada, ErrorBD &error);

// Records the request: its row added (PARTIDA 1, QUE "A") or, when the
// document has one, that row changed (QUE "C"; branch, PARTIDA, receiver and
// stored outcome kept). Decided under the table's lock, so two workstations
// never leave two rows for one document. 'actualizada' tells which.
[[nodiscard]] bool Guardar(const Solicitud &s, bool &actualizada, ErrorBD &error);

// The finder of a substituting folio fiscal: a document (of any kind) with
// no cancellation in force or in process.
enum class Busqueda { NoEncontrado, SinFolioFiscal, Encontrado };
[[nodiscard]] bool Buscar(const QString &serie, qint32 folio, Busqueda &resultado, QString &uuid, ErrorBD &error);

// Where the signed request of the document lies: the branch folder of its
// table's kind + "CancelXML" + series + folio + ".xml".
[[nodiscard]] bool RutaSolicitud(const QString &serie, qint32 folio, const QString &tabla, QString &ruta,
                                 ErrorBD &error);

} // namespace SolicitudCancelacion
