#pragma once

// TimbrarMultiPac, the hook this dispatcher fills.
#include "cfdi/cfdi40/TimbradoCfdi40.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// The multi-provider stamping dispatcher.
namespace Mod_MultiPac {

// The HTTP status of the last request as decimal text, or the code of its
// transport failure (never "200" then).
inline QString EstadoHTTP;

// Start-up step: the provider table and the stamping-outcome columns of DATOS_RESPONSE.
void CrearTablaMultiPac();

// The active providers in their order, upper case, and how many of them the
// dispatcher uses (with no active provider the list holds the three and
// only the first, DFACTURE, is used).
inline QStringList ListaPacs;
inline int TotalPacs = 0;
void CargarPacsActivos();

// Lets a dispatcher run once at a time: a second call started from the
// events a request lets run would share the outcome variables.
class UnaALaVez {
public:
    explicit UnaALaVez(bool &enCurso) : m_enCurso(enCurso), m_libre(!enCurso) { m_enCurso = true; }
    ~UnaALaVez()
    {
        if (m_libre)
            m_enCurso = false;
    }
    UnaALaVez(const UnaALaVez &) = delete;
    UnaALaVez &operator=(const UnaALaVez &) = delete;
    bool Libre() const { return m_libre; }

private:
    bool &m_enCurso;
    const bool m_libre;
};

// A provider's SOAP action and address from PACS, of its stamping or its
// cancellation pair; empty texts when it has no row (so that a provider never
// gets another's endpoint) or a NULL. False, with the reason in
// ModPAC::MensajePAC, when the read failed.
enum class Par { Timbrado, Cancelacion };
[[nodiscard]] bool LeerDirecciones(const QString &nombre, Par par, QString &urlSoap, QString &url);

// A provider's stamping client: the file, the document, its SOAP action
// and address from PACS. True once the stamp is stored; it leaves EstadoHTTP
// empty when it sent nothing, and its reason in ModPAC::MensajePAC.
using ClienteTimbrado = std::function<bool(const QString &ruta, const QString &serie, int folio,
                                           const QString &urlSoap, const QString &url)>;
// The client of each provider name ("ATEB", "DFACTURE", "PRODIGIA"); an
// empty entry is a provider this program cannot reach.
QHash<QString, ClienteTimbrado> &Clientes();

// Set by a client whose provider answered and refused the document (its
// refusal, or a SOAP fault, whatever the HTTP status).
inline bool RechazoLeido = false;

// How a try ended. Rechazado: an HTTP 200 refusal, which ends the tries.
// Rehusado: a refusal the provider read out with an error status, which
// sends the next try to the next provider. A provider that was never
// reached lets the document go to another one too. After an uncertain try
// (no answer, a time-out, a cut connection, an error status with no
// readable refusal, an unreadable 200) the provider may hold a stamp, and
// only it is asked again, since it returns that stamp.
enum class Intento { Timbrado, Rechazado, Rehusado, NoAlcanzado, Incierto };
Intento ClasificarIntento(bool resultado, const QString &estadoHttp, bool rechazoLeido);

// The dispatcher behind TimbrarMultiPac: at most four tries, each recorded
// in the document's DATOS_RESPONSE rows. A document that already has a UUID
// is not sent again. Before a request leaves the document is claimed for
// its provider (see ReclamoTimbrado.h); a document another workstation is
// stamping is not sent, and the user is told who is. After an uncertain try
// only that provider is asked again, and its refusal leaves it so.
bool TimbrarConProveedores(const QString &ruta, const QString &serie, int folio);

// Writes columnas (names from the code) = valores into every DATOS_RESPONSE
// row of the document, adding one when there is none.
[[nodiscard]] bool EscribirRespuesta(const QString &serie, int folio, const QStringList &columnas,
                                     const QVariantList &valores);

} // namespace Mod_MultiPac
