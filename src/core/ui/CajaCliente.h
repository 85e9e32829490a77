#pragma once

#include "core/base/ErrorBD.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ListaDesplegable;
class QComboBox;
class QLabel;
class QWidget;

// The customer look-up box of the invoice, the counter sale, the ticket
// picker and the payments browser: an editable combo listing customers of
// CLIENTES by name or by RFC, CLIENTES.ID as item data, that the window
// fills. It completes what is typed from its list with the catalog boxes'
// walk and deleting flag (one flag for all the boxes of a window), and on
// Enter, a pick or leaving the box reads the customer and hands the row to
// the window, which writes its own fields: that, and what each window does
// differently, is the member's row.
//
// The list drops open as the user types and follows the completion, the
// keyboard staying in the box (ListaDesplegable): Escape closes it, the
// arrows walk it as picks, Enter closes it before the look-up.
class CajaCliente : public QObject {
    Q_OBJECT
public:
    // The customer row a look-up read; NULL texts are empty, a NULL term 0.
    struct Datos {
        qint32 id = 0;
        QString rfc; // trimmed, as the RFC lists show it
        QString contribuyente;
        QString direccion;
        QString colonia;
        QString ciudad;
        QString estado;
        QString delegacion;
        QString cp;
        QString pais;
        qint32 plazo = 0;
        QString correo;
        QString regimenFiscal;
        QString numCtaPag; // the payment account (NUMCTAPAG)
    };

    enum class Lista { Nombres, RFCs };

    // What a window makes of its box.
    struct Miembro {
        Lista lista = Lista::Nombres;
        // An RFC list of trimmed RFCs in their own order; otherwise it
        // keeps the names' order and the RFCs as stored.
        bool ordenRfc = false;
        // Enter reads by the box's text alone (the name, or the RFC),
        // whatever entry is selected.
        bool enterSoloNombre = false;
        // Blanks typed into the emptied box stay there; otherwise a blank
        // box is emptied.
        bool conservarBlancos = false;
        // The window's chosen customer (0 none): while there is one, the RFC
        // box reads that customer again whatever RFC it holds.
        std::function<qint32()> elegido;
        // Leaving the box with text looks it up.
        bool buscarAlSalir = true;
        // Leaving the box requires a customer: a text that names none (a
        // blank one included) is refused, the box marked and kept.
        bool exigirAlSalir = false;
        std::function<void(const Datos &)> escribir;
        // The box was emptied: the window forgets the customer.
        std::function<void()> vaciar;
        // A failed read, with the operation's name; the action ends there.
        std::function<void(const QString &, const ErrorBD &)> reportar;
    };

    // Equips an editable combo; the object is the combo's child. borrando
    // is the window's one deleting flag.
    static CajaCliente *Instalar(QComboBox *caja, Miembro miembro, bool *borrando);
    static CajaCliente *De(const QComboBox *caja);
    // The RFC and name boxes of a window that names one customer through
    // both: a look-up in either writes both and the address label, and
    // emptying either empties the other and the label. porRfc and porNombre
    // carry the window's other choices; their list, writing, emptying and
    // reporting are filled here.
    static void InstalarPar(QComboBox *rfc, QComboBox *nombre, QLabel *direccion, bool *borrando,
                            const std::function<void(const QString &, const ErrorBD &)> &reportar,
                            Miembro porRfc, Miembro porNombre);

    // The look-up: the customers the text names, by the entry selected
    // (unless soloNombre) or the window's chosen customer; the last row read
    // goes to the window. Nothing found changes nothing. False when the
    // read failed (reported).
    bool LlenarCampos(bool soloNombre = false);
    void AutoCompletar();
    // A blank box forgets the customer.
    void BorrarAutoCompletar();

    // The generic customer the counter-sale windows start with.
    static inline const QString ClientePublico = QStringLiteral("PUBLICO EN GENERAL");

    // Fills the list with every customer by name (or RFC), in one order on
    // both engines, and selects and looks up the entry of exactly that name
    // when there is one. False when the customers could not be read.
    bool Llenar(const QString &elegir, ErrorBD *error);

    // The rows the look-up would read, silently, in the order read.
    bool Leer(bool soloNombre, QList<Datos> *filas, ErrorBD *error) const;

    // A text written by the window (code never completes or clears): the
    // entry of that customer becomes the selected one.
    void Mostrar(const QString &texto, qint32 id);
    // Emptied by the window, with no entry selected.
    void Vaciar();
    // An entry selected by the window's code, looked up as a pick is.
    void Seleccionar(int indice);
    // The selected entry: picked, completed or shown, while the text is
    // still that entry's; -1 when none.
    int Elegida() const;

    // The list that opens as the user types.
    ListaDesplegable *Lista() const { return m_lista; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    CajaCliente(QComboBox *caja, Miembro miembro, bool *borrando);
    void Cambio();
    // The leave check of a box that requires a customer; true keeps the
    // focus in the box.
    bool Exigir();
    QString Donde(const char *operacion) const;

    QComboBox *m_caja;
    Miembro m_miembro;
    bool *m_borrando;
    int m_elegida = -1;
    // The box is being left: the entry Qt then takes as picked is not (once,
    // or until the events of leaving are done).
    bool m_saliendo = false;
    ListaDesplegable *m_lista;
};
