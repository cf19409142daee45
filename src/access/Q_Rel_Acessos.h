#pragma once

#include "Q_Padrao.h"
#include "RelatoriosAcesso.h"

#include <QList>
#include <QString>

#include <functional>

// The printed access reports, on the portrait report base: the accesses of
// a user, of a group with its members, of the users of a module, and the
// users per access key. Each report reads its rows when it is created
// (database errors reach the creator) and lays them out as a list of bands
// of their own heights: titles, module or user headers, access rows, the
// explanation lines of a detailed report. The summary counts the access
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
        QString Grupo;              // the group the band belongs to, if any
        bool PresaAProxima = false; // a heading: printed on the page of the band after it
    };
    // A band after a heading joins it, so that no page ends on a heading.
    void AdicionarFaixa(const TFaixa &faixa);
    // A band outside any group that counts no row.
    void AdicionarFaixa(double altura, const TDesenho &desenho);
    // A row of labels and values ("Código:", "12", ...) on one line, each
    // pair after the previous one; a value that would pass the right edge is
    // shortened with "…".
    void AdicionarRotulos(const QList<QPair<QString, QString>> &rotulos, double altura = 5.5);
    // A user's two lines: code and login, full name and status; as the
    // heading of the rows after it when titulo.
    void AdicionarUsuario(const QPair<QString, QString> &primeiro, const QPair<QString, QString> &segundo,
                          const QString &nomeCompleto, const QString &status, bool titulo = false);
    // The access row (description, value, position) and, when detalhado,
    // its explanation lines.
    void AdicionarAcesso(const TLinhaRelatorioAcesso &linha, bool detalhado);
    // The header of a module: "Módulo:", code and name.
    void AdicionarCabecalhoModulo(const QString &modulo, const QString &nome);
    // A dotted rule closing a group.
    void AdicionarRodapeGrupo();
    // The band about to be drawn; null past the end.
    const TFaixa *FaixaAtual() const;

    void PrimeiroRegistro() override;
    bool FimDosRegistros() const override;
    void ProximoRegistro() override;
    double AlturaDetalhe() const override;
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override;
    double AlturaSumario() const override;
    void DesenharSumario(TPaginaRelatorio &pagina, const QRectF &area) override;

private:
    void DesenharAssinatura(TPaginaRelatorio &pagina, const QRectF &area) const;

    QList<TFaixa> FFaixas;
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
// ASSACESS of the running module, which must exist (its missing-parameter
// message is shown otherwise, and no block is printed).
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

protected:
    QList<TBanda> Bandas() override;
};
