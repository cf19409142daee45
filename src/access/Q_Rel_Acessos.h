#pragma once

#include "Q_Padrao.h"
#include "RelatoriosAcesso.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// The printed access reports, on the portrait report base: the accesses of
// a user, of a group with its members, of the users of a module, and the
// users per access key. Each report reads its rows when it is created
// (database errors reach the creator) and lays them out as a list of bands
// of their own heights: titles, access rows, the explanation lines of a
// detailed report; the module or user that heads a run of rows is the
// engine's group header of that run. The summary counts the access
// rows and, where the report asks for it, carries the signature block.
class TRelatorioAcessos : public TQ_Padrao
{
public:
    // The signature block above the row count.
    bool ExibirAssinatura = true;
    // The access rows printed by the last run.
    int LinhasImpressas() const { return FLinhasImpressas; }

protected:
    TRelatorioAcessos();

    using TDesenho = std::function<void(TPaginaRelatorio &pagina, const QRectF &area)>;
    struct TFaixa
    {
        double Altura = 0;
        TDesenho Desenho;
        bool LinhaAcesso = false;   // counted in the summary
        QString Grupo;              // the key of the group the band belongs to; empty for none
    };
    // Bands added from here on belong to the group of that key (a module,
    // a user, a position), until the next group or TerminarGrupo. The
    // heading is the group's header band: it prints above the group's first
    // band, moves to a new page with it, and prints again on top of every
    // page where the group goes on.
    void IniciarGrupo(const QString &chave, double altura, const TDesenho &cabecalho);
    void TerminarGrupo();
    // A band of the open group, if any.
    void AdicionarFaixa(const TFaixa &faixa);
    // A band of the open group that counts no row.
    void AdicionarFaixa(double altura, const TDesenho &desenho);
    // A row of labels and values ("Código:", "12", ...) on one line, each
    // pair after the previous one; a value that would pass the right edge is
    // shortened with "…".
    void AdicionarRotulos(const QList<QPair<QString, QString>> &rotulos, double altura = 5.5);
    // A user's two lines: code and login, full name and status.
    void AdicionarUsuario(const QPair<QString, QString> &primeiro, const QPair<QString, QString> &segundo,
                          const QString &nomeCompleto, const QString &status);
    // The group of a user's rows, headed by his two lines after a small gap.
    void IniciarGrupoUsuario(int codigo, const QPair<QString, QString> &primeiro,
                             const QPair<QString, QString> &segundo, const QString &nomeCompleto,
                             const QString &status);
    // The access row (description, value, position) and, when detalhado,
    // its explanation lines.
    void AdicionarAcesso(const TLinhaRelatorioAcesso &linha, bool detalhado);
    // The group of a module's rows, headed by "Módulo:", code and name.
    void IniciarGrupoModulo(const QString &modulo, const QString &nome);
    // A dotted rule closing a group.
    void AdicionarRodapeGrupo();
    // The band about to be drawn; null past the end.
    const TFaixa *FaixaAtual() const;

    QList<TBanda> Bandas() override;
    void PrimeiroRegistro() override;
    bool FimDosRegistros() const override;
    void ProximoRegistro() override;
    double AlturaDetalhe() const override;
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaSumario() const override;
    void DesenharSumario(TPaginaRelatorio &pagina, const QRectF &area) override;

private:
    void DesenharAssinatura(TPaginaRelatorio &pagina, const QRectF &area) const;

    struct TCabecalho
    {
        double Altura = 0;
        TDesenho Desenho;
    };
    const TCabecalho *CabecalhoAtual() const;

    QList<TFaixa> FFaixas;
    QHash<QString, TCabecalho> FCabecalhos;   // by group key
    QString FGrupoAberto;
    int FAtual = 0;
    int FLinhasImpressas = 0;
    QString FDataAssinatura;
};

// "Acessos por Usuário [...]": every module where the user has a source of
// rights, each access with its value. The signature block follows the
// parameter ASSACESS of the administration module (default "S").
class TQ_Rel_AcessoUsuario : public TRelatorioAcessos
{
public:
    TQ_Rel_AcessoUsuario(int codigoUsuario, const QString &usuario, bool detalhado, const QString &opcao,
                         const QString &status, const QString &nomeCompleto);
};

// "Usuários e Acessos de Grupo [...]": the group's members, then its
// accesses module by module. The signature block follows the parameter
// ASSACESS of the running module; without it no block is printed (the
// window that prints tells the clerk the parameter is missing).
class TQ_Rel_AcessoGrupo : public TRelatorioAcessos
{
public:
    TQ_Rel_AcessoGrupo(int codigoGrupo, const QString &nomeGrupo, bool detalhado, const QString &opcao);
};

// The users of a module under the status options, each with his accesses
// there; always with the signature block.
class TQ_Rel_AcessoModulo : public TRelatorioAcessos
{
public:
    TQ_Rel_AcessoModulo(const QString &modulo, const QString &nomeModulo, bool detalhado, const QString &opcao,
                        const TOpcoesStatus &status);
};

// "Usuários por Acesso - Módulo ...": for each listed position (numbers
// separated by ","), the active users who hold it and from where. The
// position's caption and the column titles head its users, and head again
// every page where they go on.
class TrelAcessosUsuario : public TRelatorioAcessos
{
public:
    TrelAcessosUsuario(const QString &posicoes, const QString &modulo);
};
