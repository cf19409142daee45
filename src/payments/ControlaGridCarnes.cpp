/*
 * Decides which instalments of a grid may be handled together and keeps their references in a
 * list. Clique starts a selection from one row; SelecaoMudou then follows its size and sends
 * growth to Verificar, which reads carnê and status from the database and returns a refusal text
 * or an empty one. The free functions turn a status, or its text, into a group and the group into
 * a colour. FOldCount, FCarneSelecionado and FGrupoAtual carry the selection from one call to the
 * next.
 */
#include "ControlaGridCarnes.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "Info.h"
#include "TabelasCarne.h"

#include <array>
#include <optional>

namespace {

// The group of each stored instalment status, 0 to 13.
constexpr std::array<int, 14> controlagrid_GrupoDoStatus = {
    gspAberta,           // 0 Sem Pagamento
    gspPendente,         // 1 Pendente
    gspAnulada,          // 2 Anulada
    gspAberta,           // 3 Pagamento Cancelado
    gspPaga,             // 4 Baixa Manual
    gspPaga,             // 5 Baixa Automatica
    gspPaga,             // 6 Restituida Parcial
    gspAberta,           // 7 Restituida Total
    gspCarneCancelado,   // 8 Carnê Cancelado
    gspPagoEmUnica,      // 9 Carnê Pago em unica
    gspPagoEmParcelas,   // 10 Carnê Pago em Parcelas
    gspDividaAtiva,      // 11 Divida Ativa
    gspPaga,             // 12 Baixa após Dívida
    gspCarneCancelado,   // 13 Carnê Suspenso
};

// By group, 1 to 15 (index 0 unused).
constexpr std::array<const char *, 16> controlagrid_Cores = {
    "",        "#808080", "#800000", "#808000", "#ff0000", "#008080", "#808000", "#800080",
    "#000080", "#800080", "#0000ff", "#ff0000", "#008000", "#808080", "#00ffff", "#808000",
};

// The carnê and the stored status of an instalment of the running module.
struct controlagrid_Parcela
{
    int Carne = 0;
    // -1 stands for a null status, which GrupoStatusParcela maps to gspNenhum.
    int Status = -1;
};

std::optional<controlagrid_Parcela> controlagrid_Ler(int refParcela)
{
    QString modulo = Info.Modulo;
    if (modulo == QStringLiteral("KRAZ"))
        modulo = QStringLiteral("IPTU");
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    TConsulta consulta(AliasPadrao);
    // Table and column names cannot be bound parameters, so they come from TabelasCarne; only the
    // reference is bound.
    consulta.Preparar(QStringLiteral("select %1, STATUS from %2 where REFERENCIAL = :REF")
                          .arg(tabelas.LigacaoCarne, tabelas.Parcelas));
    consulta.Vincular(QStringLiteral("REF"), refParcela);
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    // A plain toInt would turn a null status into 0 and put the instalment in gspAberta.
    return controlagrid_Parcela{consulta.Valor(0).toInt(),
                                consulta.Valor(1).isNull() ? -1 : consulta.Valor(1).toInt()};
}

} // namespace

int GrupoStatusParcela(int status)
{
    if (status < 0 || status >= int(controlagrid_GrupoDoStatus.size()))
        return gspNenhum;
    return controlagrid_GrupoDoStatus[status];
}

int GrupoTextoStatusParcela(const QString &texto)
{
    // "Em Acordo (Cobrança Amigavel)": the state of the debt an inscribed
    // instalment became, with its stage.
    const int abre = texto.indexOf(QLatin1Char('('));
    const int fecha = texto.lastIndexOf(QLatin1Char(')'));
    if (abre >= 0 && fecha > abre) {
        const QString estagio = texto.mid(abre + 1, fecha - abre - 1).trimmed();
        // Parentheses count only around a known stage; any other text goes on to the lookup of the
        // whole text below.
        if (vt_status11_Parc.Textos().contains(estagio)) {
            const QString estado = texto.left(abre).trimmed();
            for (int s = 0; s <= 6; ++s) {
                // Relies on the debt groups following gspDividaEmAberto in the order of states 0
                // to 6: state 2 gives gspDividaEmAberto + 2.
                if (vt_Status_DividaAtiva.Texto(s) == estado)
                    return gspDividaEmAberto + s;
            }
            return gspDividaAtiva;
        }
    }
    const int status = vt_Status_Parcela.Textos().indexOf(texto);
    return status < 0 ? gspNenhum : GrupoStatusParcela(status);
}

QString CorGrupoStatusParcela(int grupo)
{
    if (grupo <= gspNenhum || grupo >= int(controlagrid_Cores.size()))
        return QString();
    return QString::fromLatin1(controlagrid_Cores[grupo]);
}

TControlaGridCarnes::TControlaGridCarnes() = default;

void TControlaGridCarnes::DefinirReferenciais(QStringList *referenciais)
{
    // The caller's list is used in place, not copied, so it must outlive its use here; null goes
    // back to the object's own list.
    FReferenciais = referenciais ? referenciais : &FProprias;
}

void TControlaGridCarnes::Clique(const QList<TLinhaGradeParcela> &selecionadas)
{
    if (selecionadas.size() != 1)
        return;
    const TLinhaGradeParcela &linha = selecionadas.first();
    *FReferenciais = QStringList{QString::number(linha.RefParcela)};
    FOldCount = 1;
    FCarneSelecionado = linha.RefCarne;
    // -1 means no group yet: the first row Verificar accepts sets it.
    FGrupoAtual = -1;
}

QString TControlaGridCarnes::SelecaoMudou(const QList<TLinhaGradeParcela> &selecionadas)
{
    const int n = selecionadas.size();
    if (n == 0)
        return QString();
    // Going from 5 rows to 3 only rebuilds the list, without reading the database. After a refusal
    // FOldCount is 0, so this branch is not taken and the next selection of two or more is checked
    // in full.
    if (n < FOldCount) {
        FReferenciais->clear();
        for (const TLinhaGradeParcela &linha : selecionadas)
            FReferenciais->append(QString::number(linha.RefParcela));
        FOldCount = n;
        return QString();
    }
    if (n == FOldCount || n <= 1)
        return QString();
    return Verificar(selecionadas);
}

QString TControlaGridCarnes::Verificar(const QList<TLinhaGradeParcela> &selecionadas)
{
    FReferenciais->clear();
    for (const TLinhaGradeParcela &linha : selecionadas) {
        const std::optional<controlagrid_Parcela> parcela = controlagrid_Ler(linha.RefParcela);
        // An instalment not found counts as carnê 0 without a group.
        const int carne = parcela ? parcela->Carne : 0;
        const int grupo = parcela ? GrupoStatusParcela(parcela->Status) : gspNenhum;
        QString recusa;
        // The first rule broken gives the message. Statuses 4 and 5 may join, both being gspPaga.
        if (FCarneSelecionado != -1 && carne != FCarneSelecionado)
            recusa = QStringLiteral("Grupos devem possuir todas as parcelas pertencentes ao mesmo carnê");
        else if (linha.NomeParcela == QStringLiteral("Única"))
            recusa = QStringLiteral("A parcela única não pode participar de grupos");
        else if (FGrupoAtual != -1 && grupo != FGrupoAtual)
            recusa = QStringLiteral("Grupos devem possuir parcelas com status igual");
        if (!recusa.isEmpty()) {
            // A refusal drops the rows already accepted in this pass, so no partial group stays in
            // the list.
            FReferenciais->clear();
            FGrupoAtual = -1;
            FOldCount = 0;
            return recusa;
        }
        FReferenciais->append(QString::number(linha.RefParcela));
        FOldCount = selecionadas.size();
        FGrupoAtual = grupo;
    }
    return QString();
}
