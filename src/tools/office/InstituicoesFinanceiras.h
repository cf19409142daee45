#pragma once

#include "Excecoes.h"

#include <QList>
#include <QPair>
#include <QString>

class TConjuntoDados;

// The suite's register of financial institutions (UVE_BANCOS): bank branches
// and other institutions, each known by its REFERENCIAL. Holders of
// UVE_GERI_BANCOS keep it; everybody reads, prints and chooses.

struct TInstituicaoFinanceira
{
    int Referencial = 0;   // 0: a new institution
    QString Banco;         // bank code (internal table "BANCOS")
    QString Agencia;
    QString NomeBanco;     // name of the branch
    QString Endereco;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cep;
    QString CodigoCidade;  // code of UVE_MUNICIPIOS, as text
    QString Telefone;
    QString FoneDados;     // contact
    QString Fax;
    QString Tipo;          // "B" bank, "O" other
    QString Email;
    QString Site;
};

// The field a refused save points at.
enum class TCampoInstituicao { Nenhum, Tipo, Banco, Agencia, Cep, Email };

// A save refused by a check: Mensagem() says why, Campo() names the field.
class EInstituicaoRecusada : public EKoltErro
{
public:
    EInstituicaoRecusada(TCampoInstituicao campo, const QString &mensagem)
        : EKoltErro(mensagem)
        , FCampo(campo)
    {
    }
    TCampoInstituicao Campo() const { return FCampo; }

private:
    TCampoInstituicao FCampo;
};

class TCadastroBancos
{
public:
    // Reads the institutions, by bank code and branch, into an in-memory
    // data set: the columns of UVE_BANCOS plus the bank's name
    // (RAZAO_SOCIAL), the kind's text (TIPO_TEXTO: "Banco"/"Outros"), the
    // city's name (CIDADE) and state (ESTADO).
    static void CarregarLista(TConjuntoDados &dados);
    // The statement of that list, also the printed list's.
    static QString SQLLista();
    static TInstituicaoFinanceira InstituicaoAtual(const TConjuntoDados &dados);

    // The bank codes with their names, by code; the municipalities (code as
    // text, name and state), by name.
    static QList<QPair<QString, QString>> Bancos();
    struct TMunicipio
    {
        QString Codigo;
        QString Nome;
        QString Estado;
    };
    static QList<TMunicipio> Municipios();

    // The title under which the window shows a refused check.
    static const QString TituloValidacao;   // "Validação de Campos"
    // The checks before a save: a missing kind ("Você deve indicar o Tipo
    // de Instituição.") or bank, a malformed branch, postal code or e-mail
    // (when present) throw EInstituicaoRecusada naming the field.
    static void Validar(const TInstituicaoFinanceira &instituicao);

    // Validates, then inserts or changes the row and writes the audit line
    // in one transaction; a new row gets its REFERENCIAL here. A refused
    // check throws EInstituicaoRecusada with nothing written.
    static void Gravar(TInstituicaoFinanceira &instituicao);
    // Deletes the row and writes the audit line (the window asked first).
    static void Excluir(const TInstituicaoFinanceira &instituicao);
    // The audit line of a printed list.
    static void AuditarImpressao();
};
