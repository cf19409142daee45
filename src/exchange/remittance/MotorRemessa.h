#pragma once

#include "LayoutsRemessa.h"
#include "MathParser.h"

#include <QList>
#include <QString>
#include <QStringList>

// The expression engine of the remittance layouts: one parser that knows
// every name a layout's steps may use. The layout window keeps one for the
// current layout (its step checks compile against it) and a run prepares
// it once more before compiling the steps.
//
// Prepared for a layout, the parser holds the module's formula functions
// of kind 0 and letter "C", and LerChave, GravarChave, LerRemessa and
// GravarRemessa; the kind's input variables, the system (S_, A_) and static
// (E_) variables; every "T_" result of the layout as 0; NSA (the stored
// value + 1) and the engine variables (__MODULO...); T_SAIDA; the data
// table's dictionary fields under its prefix ("DA_D010"), the carnê and
// instalment fields as "CA_" variables and CHAVE_REFERENCIAL, CHAVE_CHAVE.
//
// The formula-kind catalogue must be held (CalculoInicia) while it is
// prepared.
class TMotorRemessa
{
public:
    TMotorRemessa();
    ~TMotorRemessa();
    TMotorRemessa(const TMotorRemessa &) = delete;
    TMotorRemessa &operator=(const TMotorRemessa &) = delete;

    TMathParser &Avaliador() { return FAvaliador; }

    // The three steps, in order, for the layout and its rows (steps and
    // parameters).
    void Preparar(const TLayoutRemessa &layout, const QList<TItemRemessa> &itens);
    void PrepararRegras(const TLayoutRemessa &layout, const QList<TItemRemessa> &itens);
    void Busca_Sigla(const TLayoutRemessa &layout);
    void Variaveis_Dicionario(const TLayoutRemessa &layout);

    // The data table's prefix ("DA").
    const QString &Sigla() const { return FSigla; }
    // The NSA of the next file.
    int NSA() const { return FNSA; }
    const QStringList &ListaDeFun() const { return FListaDeFun; }

    // The parser knows the name (a variable of any kind).
    bool Conhece(const QString &nome) const;
    // The name is a field of the data source's dictionary (exact case).
    bool CampoValido(const QString &nome) const;

    // The checks of a parameter row and of a step row before they are
    // saved; a new "T_" name is declared ("V"). labelRepetido says whether
    // another step of the line carries the step's label. Throw
    // ERecusaRemessa. The step's RESULTA comes back trimmed and its TIPO
    // set.
    void VerificarParametro(TItemRemessa &item);
    void VerificarPasso(TItemRemessa &item, bool passoRepetido, bool labelRepetido);
    // The checks of the new-variable dialog; returns the name trimmed.
    QString VerificarNovaVariavel(const QString &nome, const QString &resultaAtual);

    // The lists of a run: the keys of GravarChave and the output of
    // GravarRemessa. Emptied by Preparar.
    QStringList &Chaves() { return FChaves; }
    QStringList &Saida() { return FSaida; }
    // Whether GravarRemessa ran since Preparar.
    bool SaidaUsada() const { return FSaidaUsada; }
    void MarcarSaidaUsada() { FSaidaUsada = true; }

    // The engine a remittance function runs on.
    static TMotorRemessa *DoAvaliador(const TMathParser &parser);

private:
    void DeclararNome(const QString &nome, const QString &campoFoco, const QString &mensagemInvalido);

    TMathParser FAvaliador;
    QString FSigla;
    QString FModuloDicionario;
    QStringList FCampos;         // dictionary field names, as stored
    QStringList FListaDeFun;
    QStringList FChaves;
    QStringList FSaida;
    bool FSaidaUsada = false;
    int FNSA = 1;
};

// The expression with prefix + "_" written prefix + "->" wherever it does
// not continue a name (a letter A-Z or "_" just before); both upper-cased
// first, text constants included: "Ca_Valor + T_CA_X" with "CA" is
// "CA->VALOR + T_CA_X".
QString Troca_Sigla(const QString &expressao, const QString &sigla);

// The carnê and instalment fields of a run's detail rows, in order: the
// "CA_" variables and the detail query's columns.
const QStringList &CamposDetalheRemessa();
