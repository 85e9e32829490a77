/*
 * Attaches customer look-up behavior to an existing combo box as a child QObject, which De finds
 * again. Llenar loads the box with customer RFCs or names from CLIENTES. Typing completes against
 * those entries, while Enter, a pick and leaving the box read the full customer row and hand it to
 * the Miembro's escribir callback. InstalarPar joins an RFC box and a name box, so a look-up in
 * either fills both boxes and the address label, and blanking either empties the other. m_elegida
 * holds the entry picked or completed; it is dropped on every user edit and counts only while its
 * text equals the box's text.
 */
#include "CajaCliente.h"

#include "CajaCatalogo.h"
#include "ListaDesplegable.h"

#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/MarcasCaja.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ValidarAlSalir.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

CajaCliente *CajaCliente::Instalar(QComboBox *caja, Miembro miembro, bool *borrando)
{
    // The helper is parented to the box, so it lives and dies with it.
    return new CajaCliente(caja, std::move(miembro), borrando);
}

void CajaCliente::InstalarPar(QComboBox *rfc, QComboBox *nombre, QLabel *direccion, bool *borrando,
                              const std::function<void(const QString &, const ErrorBD &)> &reportar,
                              Miembro porRfc, Miembro porNombre)
{
    // The shared writer shows both the RFC and the name with the customer's id. Each box then
    // keeps the matching entry picked when both its text and its id match.
    const auto escribir = [=](const Datos &datos) {
        De(rfc)->Mostrar(datos.rfc, datos.id);
        De(nombre)->Mostrar(datos.contribuyente, datos.id);
        direccion->setText(datos.direccion);
    };
    porRfc.lista = Lista::RFCs;
    porRfc.escribir = escribir;
    // Blanking the RFC box clears the name box and the address; the name box's rule below clears
    // the RFC box in the same way.
    porRfc.vaciar = [=] {
        De(nombre)->Vaciar();
        direccion->clear();
    };
    porRfc.reportar = reportar;
    Instalar(rfc, std::move(porRfc), borrando);
    porNombre.lista = Lista::Nombres;
    porNombre.escribir = escribir;
    porNombre.vaciar = [=] {
        De(rfc)->Vaciar();
        direccion->clear();
    };
    porNombre.reportar = reportar;
    Instalar(nombre, std::move(porNombre), borrando);
}

CajaCliente *CajaCliente::De(const QComboBox *caja)
{
    // Only direct children are searched, so a helper installed on a nested widget is not taken for
    // this box's.
    return caja ? caja->findChild<CajaCliente *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CajaCliente::CajaCliente(QComboBox *caja, Miembro miembro, bool *borrando)
    : QObject(caja), m_caja(caja), m_miembro(std::move(miembro)), m_borrando(borrando),
      m_lista(new ListaDesplegable(caja))
{
    // An entry clicked in the list is a pick.
    connect(m_lista, &ListaDesplegable::Elegida, this, &CajaCliente::Seleccionar);
    Controles::Editable(caja);
    // The RFC box accepts the RFC character set and the name box the general one; both upper-case
    // typed letters.
    FiltroTeclas::Instalar(caja,
                           m_miembro.lista == Lista::RFCs ? ModEstandar::SoloCaracteresRFC
                                                          : ModEstandar::SoloCaracteresValidos,
                           FiltroTeclas::Mayusculas::Si);
    // Typed keys reach the combo, keys sent to its line edit reach that:
    // each key is seen once.
    caja->installEventFilter(this);
    caja->lineEdit()->installEventFilter(this);
    // What the user types or deletes, not what code writes: a text the
    // window sets (the generic receptor, a reset) is neither completed nor
    // does it forget the customer.
    connect(caja->lineEdit(), &QLineEdit::textEdited, this, &CajaCliente::Cambio);
    connect(caja, &QComboBox::activated, this, [this](int indice) {
        // Qt takes the entry a left box's text names as picked whenever the
        // focus goes, also to another window: the box's leave rule alone
        // looks the text up (ValidarAlSalir, which waits for the clerk to
        // come back from another window and move on).
        if (m_saliendo) {
            m_saliendo = false;
            return;
        }
        // A pick stores the entry, then a non-blank text is looked up.
        m_elegida = indice;
        if (!m_caja->currentText().trimmed().isEmpty())
            LlenarCampos();
    });
    // Returning true from this rule keeps the focus in the box, and only Exigir can return true.
    ValidarAlSalir::Instalar(caja, [this] {
        if (m_miembro.exigirAlSalir)
            return Exigir();
        if (m_miembro.buscarAlSalir && !m_caja->currentText().trimmed().isEmpty())
            LlenarCampos();
        return false;
    });
}

bool CajaCliente::Exigir()
{
    QList<Datos> filas;
    ErrorBD error;
    // A failed read is reported, and the focus is let go rather than held.
    if (!Leer(false, &filas, &error)) {
        if (m_miembro.reportar)
            m_miembro.reportar(Donde("Validate"), error);
        return false;
    }
    // When no customer matches, the box is marked as refused and keeps the focus.
    if (filas.isEmpty()) {
        ModEstandar::RechazarCaja(m_caja, u"Seleccione un cliente válido"_s);
        return true;
    }
    // With several matches, the last row read is written, which is the one with the highest ID.
    if (m_miembro.escribir)
        m_miembro.escribir(filas.constLast());
    MarcasCaja::PintarNormal(m_caja);
    return false;
}

void CajaCliente::Cambio()
{
    // The pick is dropped first, so a blanked box can be emptied and a fresh completion can set a
    // new pick.
    m_elegida = -1;
    BorrarAutoCompletar();
    AutoCompletar();
}

void CajaCliente::AutoCompletar()
{
    // No completion index is passed, so the entries are walked from the top.
    const int entrada = CajaCatalogo::Completar(m_caja, m_borrando);
    // The completed entry becomes the pick, so a later look-up narrows to its ID.
    if (entrada >= 0)
        m_elegida = entrada;
    if (m_lista->Abierta())
        m_lista->Seguir(Elegida());
}

void CajaCliente::BorrarAutoCompletar()
{
    // Only a blank text acts; any other text leaves the box and its partner untouched.
    if (!m_caja->currentText().trimmed().isEmpty())
        return;
    // With conservarBlancos, the typed blanks stay in the edit and only the pick is forgotten;
    // otherwise the box is emptied.
    if (m_miembro.conservarBlancos)
        m_elegida = -1;
    else
        Vaciar();
    if (m_miembro.vaciar)
        m_miembro.vaciar();
}

int CajaCliente::Elegida() const
{
    return m_elegida >= 0 && m_elegida < m_caja->count() && m_caja->itemText(m_elegida) == m_caja->currentText()
               ? m_elegida
               : -1;
}

void CajaCliente::Mostrar(const QString &texto, qint32 id)
{
    m_caja->setEditText(texto);
    m_elegida = -1;
    // For example, a customer with ID 9 shown as 'ACME' picks the entry whose text is 'ACME' and
    // whose data is 9, so of two 'ACME' entries the right one is kept.
    for (int i = 0; i < m_caja->count(); ++i)
        if (m_caja->itemData(i).toInt() == id && m_caja->itemText(i) == texto) {
            m_elegida = i;
            break;
        }
}

void CajaCliente::Vaciar()
{
    m_caja->setCurrentIndex(-1);
    m_caja->setEditText({});
    m_elegida = -1;
}

void CajaCliente::Seleccionar(int indice)
{
    // setCurrentIndex writes the entry's text into the edit, so the look-up below reads that text.
    m_caja->setCurrentIndex(indice);
    m_elegida = indice;
    if (!m_caja->currentText().trimmed().isEmpty())
        LlenarCampos();
}

bool CajaCliente::Llenar(const QString &elegir, ErrorBD *error)
{
    // By code point of the stored name; the RFC list keeps the names' order
    // unless the window asks for the RFCs' own, where each RFC is shown
    // trimmed and ordered as shown.
    const QString nombre = u"COALESCE(CONTRIBUYENTE, '')"_s;
    const bool rfcs = m_miembro.lista == Lista::RFCs;
    // The list is ordered by trimmed RFC only when the RFC list asks for its own order; otherwise
    // it is ordered by name.
    const bool porRfc = rfcs && m_miembro.ordenRfc;
    const QString rfc = porRfc ? u"TRIM(COALESCE(RFC, ''))"_s : u"COALESCE(RFC, '')"_s;
    // ID breaks ties, so two customers listed with the same text appear by ascending ID, for
    // example 3 then 9.
    Consulta clientes(u"SELECT ID, "_s + (rfcs ? rfc : nombre) + u" FROM CLIENTES ORDER BY "_s +
                      Dialecto::De(ModEstandar::ConexionPrincipal()).OrdenTexto(porRfc ? rfc : nombre) +
                      u", ID"_s);
    if (!clientes.Ejecutar())
        return clientes.Fallo(error);
    int elegida = -1;
    {
        // Signals are blocked while the box is emptied and refilled, so no activation or index
        // change fires a look-up midway.
        const QSignalBlocker quieto(m_caja);
        Vaciar();
        m_caja->clear();
        while (clientes.Siguiente()) {
            const QString texto = clientes.Valor(1).toString();
            // Only the first entry equal to elegir is remembered, by its position just before
            // addItem appends it.
            if (elegida < 0 && !elegir.isEmpty() && texto == elegir)
                elegida = m_caja->count();
            m_caja->addItem(texto, clientes.Valor(0).toInt());
        }
        m_caja->setCurrentIndex(-1);
    }
    // The requested entry is picked after the blocker ends, so its look-up runs and fills the
    // window.
    if (elegida >= 0)
        Seleccionar(elegida);
    return true;
}

bool CajaCliente::Leer(bool soloNombre, QList<Datos> *filas, ErrorBD *error) const
{
    filas->clear();
    const int elegida = soloNombre ? -1 : Elegida();
    // The window can name the chosen customer through elegido; zero means none.
    const qint32 elegido = m_miembro.elegido ? m_miembro.elegido() : 0;
    // Stored names and RFCs may carry blanks; trimming the column loses its
    // case-blind rule, so both sides are upper-cased.
    QString sql = u"SELECT ID, RFC, CONTRIBUYENTE, DIRECCION, COLONIA, CIUDAD, ESTADO, DELEGACION, CP, PAIS, PLAZO, "
                  u"CORREO, RegimenFiscalReceptor, NUMCTAPAG FROM CLIENTES WHERE "_s;
    QVariantList valores;
    // On the RFC box, a known customer ID overrides the text.
    if (m_miembro.lista == Lista::RFCs && elegido != 0) {
        sql += u"ID = ?"_s;
        valores << elegido;
    } else {
        sql += m_miembro.lista == Lista::RFCs ? u"UPPER(TRIM(RFC)) = UPPER(?)"_s
                                              : u"UPPER(TRIM(CONTRIBUYENTE)) = UPPER(?)"_s;
        valores << m_caja->currentText().trimmed();
        // A pick narrows the text match to that entry's ID.
        if (elegida >= 0) {
            sql += u" AND ID = ?"_s;
            valores << m_caja->itemData(elegida).toInt();
        }
    }
    Consulta q(sql + u" ORDER BY ID"_s);
    for (const QVariant &valor : std::as_const(valores))
        q << valor;
    if (!q.Ejecutar()) {
        *error = q.Error();
        return false;
    }
    while (q.Siguiente()) {
        const auto texto = [&](int columna) { return q.Valor(columna).toString(); };
        Datos d;
        d.id = q.Valor(0).toInt();
        // Only the RFC is trimmed; the other text columns are kept as stored.
        d.rfc = texto(1).trimmed();
        d.contribuyente = texto(2);
        d.direccion = texto(3);
        d.colonia = texto(4);
        d.ciudad = texto(5);
        d.estado = texto(6);
        d.delegacion = texto(7);
        d.cp = texto(8);
        d.pais = texto(9);
        d.plazo = q.Valor(10).toInt();
        d.correo = texto(11);
        d.regimenFiscal = texto(12);
        d.numCtaPag = texto(13);
        filas->append(d);
    }
    return true;
}

QString CajaCliente::Donde(const char *operacion) const
{
    // For example, the operation 'Validate' on a box named 'cboRFC' gives 'Validate_cboRFC'.
    return QString::fromLatin1(operacion) + u"_"_s + m_caja->objectName();
}

bool CajaCliente::LlenarCampos(bool soloNombre)
{
    QList<Datos> filas;
    ErrorBD error;
    if (!Leer(soloNombre, &filas, &error)) {
        if (m_miembro.reportar)
            m_miembro.reportar(Donde("LlenarCampos"), error);
        return false;
    }
    // Of several customers the last one read stays.
    if (!filas.isEmpty() && m_miembro.escribir)
        m_miembro.escribir(filas.constLast());
    return true;
}

bool CajaCliente::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != m_caja && objeto != m_caja->lineEdit())
        return QObject::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusOut:
        // FocusOut marks the box as leaving until the event loop next runs. The activated signal
        // Qt emits during the focus change is then ignored by the pick handler, which clears the
        // mark.
        if (!m_saliendo) {
            m_saliendo = true;
            QTimer::singleShot(0, this, [this] { m_saliendo = false; });
        }
        [[fallthrough]];
    case QEvent::Hide:
        // The list lies in the window, not in the box: it goes with the box.
        if (objeto == m_caja)
            m_lista->Cerrar();
        break;
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        CajaCatalogo::NotarBorrado(m_caja, tecla->key(), m_borrando);
        // Enter closes both lists and is consumed. With enterSoloNombre the look-up ignores the
        // pick and goes by text alone, and no signal follows.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            m_lista->Cerrar();
            m_caja->hidePopup();
            if (!m_caja->currentText().trimmed().isEmpty())
                LlenarCampos(m_miembro.enterSoloNombre);
            return true;
        }
        // Other keys go to the list, and a row the list picks is handled as a pick.
        if (m_lista->AtenderTecla(tecla, Elegida(), [this](int fila) { Seleccionar(fila); }))
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
