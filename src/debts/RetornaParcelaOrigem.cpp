/*
 * Takes chosen instalments out of a debt and reopens them in the module they came from. Retornar
 * drives the work: it runs ConferirAbertura, locks the debt row, compares the selection with what
 * Detalhes reads under that lock, finds the origin carnês, and then writes carnê by carnê.
 * CopiarLinha duplicates the carnê and its movements, while instalments go row by row because
 * selected and unselected ones end up in different carnês. The debt's total is recomputed last,
 * just before the unit is confirmed.
 */
#include "RetornaParcelaOrigem.h"

#include "Acessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "StatusCarne.h"
#include "TabelasModulo.h"

#include <QMap>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace retornaorigem {

const QString Atencao = QStringLiteral("Atenção");

// A row of a table copied as it stands, but for the columns replaced.
void CopiarLinha(const QString &tabela, const QString &chave, const QVariant &valorChave,
                 const QMap<QString, QVariant> &trocas)
{
    // The key may match several rows, as with a carnê's movements. They are collected in full
    // before the first insert, so the new rows in the same table cannot turn up in the running
    // select.
    TConsulta le(AliasPadrao);
    le.Preparar(QStringLiteral("select * from %1 where %2 = :CHAVE").arg(NomeSQL(tabela), NomeSQL(chave)));
    le.Vincular(QStringLiteral("CHAVE"), valorChave);
    le.Executar();
    QList<QPair<QStringList, QVariantList>> linhas;
    while (le.Proximo()) {
        const QSqlRecord registro = le.Registro();
        QStringList colunas;
        QVariantList valores;
        for (int i = 0; i < registro.count(); ++i) {
            // Names are compared in upper case, so the keys of trocas must be upper case; a key
            // that matches no column is silently passed over.
            const QString coluna = registro.fieldName(i).toUpper();
            colunas.append(NomeSQL(coluna));
            if (trocas.contains(coluna)) {
                valores.append(trocas.value(coluna));
            } else {
                const QVariant valor = le.Valor(i);
                // A null is bound as a null of the column's own type, so the copy keeps both the
                // null and the type.
                valores.append(ValorNulo(valor) ? QVariant(registro.field(i).metaType()) : valor);
            }
        }
        linhas.append({colunas, valores});
    }
    for (const auto &[colunas, valores] : linhas) {
        QStringList marcas;
        for (int i = 0; i < colunas.size(); ++i)
            marcas.append(QStringLiteral(":V%1").arg(i));
        TConsulta insere(AliasPadrao);
        insere.Preparar(QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(NomeSQL(tabela), colunas.join(u','), marcas.join(u',')));
        for (int i = 0; i < valores.size(); ++i)
            insere.Vincular(QStringLiteral("V%1").arg(i), valores[i]);
        insere.Executar();
    }
}

// An instalment as read from the origin carnê before it moves. Values that may be null stay
// QVariant, so a null is not turned into a zero or a date on its way to the copy.
struct TParcelaOrigem
{
    int Referencial = 0;
    int Parcela = 0;
    QVariant Vencimento;
    QVariant Valor;
    QVariant VlOriginal;
    QVariant OrigemDiferenca;
};

} // namespace retornaorigem

void TRetornaParcelaOrigem::ConferirAbertura(int divida, const QString &modulo)
{
    if (modulo.isEmpty() || modulo == u"KOLT" || !ExisteModulo(modulo)
        || DicCamposLink(modulo).Tabela_Parcelas.isEmpty())
        throw ERecusa(retornaorigem::Atencao, QStringLiteral("Módulo Inválido para Retornar a Origem"));
    const QVariant situacao = ValorUnicoSQL(AliasPadrao, QStringLiteral("select D029 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                                            {{QStringLiteral("DIVIDA"), divida}});
    // A debt that does not exist, or whose D029 is null, is refused like one that is not open.
    if (ValorNulo(situacao) || situacao.toInt() != 0)
        throw ERecusa(retornaorigem::Atencao,
                      QStringLiteral("A Dívida deverá estar com situação de \"Em Aberto\" para prosseguir"));
}

// Lists the details with status 0. Retornar calls it after locking the debt, so the selection is
// checked against the current rows. The select must follow the field order of TDetalheRetorno,
// since the rows are filled by position.
QList<TDetalheRetorno> TRetornaParcelaOrigem::Detalhes(int divida)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, coalesce(VALOR_IMPOSTO, 0), "
                              "coalesce(VALOR_TAXA, 0) from KOLT_DETALHE where REF_LDIVIDA = :DIVIDA and STATUS = 0 "
                              "order by PARCELA, REF_PARCELA"));
    c.Vincular(QStringLiteral("DIVIDA"), divida);
    c.Executar();
    QList<TDetalheRetorno> lista;
    while (c.Proximo())
        lista.append({c.Valor(0).toInt(), c.Valor(1).toInt(), c.Valor(2).toInt(), c.Valor(3).toDate(),
                      c.Valor(4).toDouble(), c.Valor(5).toDouble()});
    return lista;
}

QList<int> TRetornaParcelaOrigem::Retornar(int divida, const QString &modulo, const QList<int> &parcelas)
{
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_REPAOR")))
        throw ERecusa(QStringLiteral("Acesso Negado"), QStringLiteral("Usuário não possui acesso a funcionalidade"));
    // As a set, an instalment passed twice counts once: 7, 7, 9 gives two entries. The size
    // comparisons below depend on that.
    const QSet<int> selecionadas(parcelas.cbegin(), parcelas.cend());
    if (selecionadas.isEmpty())
        throw ERecusa(retornaorigem::Atencao, QStringLiteral("Selecione ao menos uma parcela para prosseguir"));
    ConferirAbertura(divida, modulo);

    TTransacao unidade(AliasPadrao);
    // The debt is locked first: a second return of the same debt waits.
    TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"), {QStringLiteral("D029")}, {{QStringLiteral("D000"), divida}});
    QSet<int> ativas;
    for (const TDetalheRetorno &d : Detalhes(divida))
        ativas.insert(d.RefParcela);
    // With active instalments 4, 5 and 6, choosing 4 and 9 is refused here. Choosing 4, 5 and 6 is
    // refused by the next test, where equal sizes mean equal sets because the selection is already
    // known to be a subset.
    if (!ativas.contains(selecionadas) || selecionadas.size() > ativas.size())
        throw ERecusa(retornaorigem::Atencao, QStringLiteral("Selecione somente detalhes ativos da dívida"));
    if (selecionadas.size() == ativas.size())
        throw ERecusa(retornaorigem::Atencao, QStringLiteral("Não é possível selecionar todos os detalhes da dívida"));

    const TDicInfo dic = DicCamposLink(modulo);
    const QString carnes = NomeSQL(dic.Tabela_Carnes);
    const QString tabelaParcelas = NomeSQL(dic.Tabela_Parcelas);

    // The origin carnês of the selected instalments, with their competence.
    QMap<int, QString> competencias;
    // Keyed by carnê, so two instalments of the same carnê lead to one new carnê. The whole
    // selection is resolved before the first write, so an instalment missing in the module stops
    // the return early.
    for (const int parcela : selecionadas) {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select c.REFERENCIAL, c.COMPETENCIA from %1 p join %2 c on c.REFERENCIAL = p.REFERENCIAL_CARNE "
                                  "where p.REFERENCIAL = :PARCELA")
                       .arg(tabelaParcelas, carnes));
        c.Vincular(QStringLiteral("PARCELA"), parcela);
        c.Executar();
        if (!c.Proximo())
            throw ERecusa(retornaorigem::Atencao,
                          QStringLiteral("A parcela %1 não foi encontrada no módulo %2.").arg(parcela).arg(modulo));
        competencias.insert(c.Valor(0).toInt(), c.Valor(1).toString());
    }

    // Taken once and then counted up in memory across the carnês: starting at 500, three copies
    // for the first carnê use 500 to 502 and the second goes on at 503.
    int proximaParcela = ProximoNumeroTravado(AliasPadrao, dic.Tabela_Parcelas, QStringLiteral("REFERENCIAL"), false, QString());
    QList<int> novos;
    TAuditoria auditoria;
    for (auto it = competencias.cbegin(); it != competencias.cend(); ++it) {
        const int origem = it.key();
        const QString aviso = ProximoAviso(modulo, it.value());
        const int novo = static_cast<int>(getGeneratorValor(dic.Generator_Acordo, 1));
        retornaorigem::CopiarLinha(dic.Tabela_Carnes, QStringLiteral("REFERENCIAL"), origem,
                                   {{QStringLiteral("REFERENCIAL"), novo},
                                    {QStringLiteral("DATA_CRIACAO"), ServerNow()},
                                    {QStringLiteral("RESPONSAVEL"), Info.Codigo_Usuario},
                                    {QStringLiteral("AVISO"), aviso.toInt()},
                                    {QStringLiteral("STATUS"), 2}});
        retornaorigem::CopiarLinha(dic.Tabela_Movimentos, QStringLiteral("REFERENCIAL_CARNE"), origem,
                                   {{QStringLiteral("REFERENCIAL_CARNE"), novo}});

        // A snapshot, because the loop below moves rows out of this carnê and inserts copies into
        // it; reading while writing could meet those copies.
        QList<retornaorigem::TParcelaOrigem> daOrigem;
        {
            TConsulta c(AliasPadrao);
            c.Preparar(QStringLiteral("select REFERENCIAL, PARCELA, VENCIMENTO, VALOR, VL_ORIGINAL, PARCELA_ORIGEM_DIFERENCA "
                                      "from %1 where REFERENCIAL_CARNE = :CARNE order by REFERENCIAL")
                           .arg(tabelaParcelas));
            c.Vincular(QStringLiteral("CARNE"), origem);
            c.Executar();
            while (c.Proximo())
                daOrigem.append({c.Valor(0).toInt(), c.Valor(1).toInt(), c.Valor(2), c.Valor(3), c.Valor(4), c.Valor(5)});
        }
        TConsulta copia(AliasPadrao);
        copia.Preparar(QStringLiteral("insert into %1 (REFERENCIAL, REFERENCIAL_CARNE, PARCELA, VENCIMENTO, VALOR, "
                                      "VL_ORIGINAL, PARCELA_ORIGEM_DIFERENCA, STATUS) values (:REF, :CARNE, :PARCELA, "
                                      ":VENCIMENTO, :VALOR, :VL_ORIGINAL, :DIFERENCA, 2)")
                           .arg(tabelaParcelas));
        TConsulta move(AliasPadrao);
        move.Preparar(QStringLiteral("update %1 set STATUS = 0, REFERENCIAL_CARNE = :CARNE where REFERENCIAL = :REF")
                          .arg(tabelaParcelas));
        // The moved instalment keeps its REFERENCIAL, so without this the debt's detail would
        // point at the reopened instalment.
        TConsulta aponta(AliasPadrao);
        aponta.Preparar(QStringLiteral("update KOLT_DETALHE set REF_PARCELA = :COPIA, STATUS = 2 "
                                       "where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :REF"));
        QStringList lista;
        // Say carnê 10 holds instalments 101 and 102, 102 is selected, the new carnê is 30 and the
        // next number is 500. 101 stays in carnê 10 and its copy 500 goes to carnê 30 with status
        // 2. 102 moves to carnê 30 with status 0, and its copy 501 takes its place in carnê 10
        // with status 2.
        for (const retornaorigem::TParcelaOrigem &p : daOrigem) {
            const bool selecionada = selecionadas.contains(p.Referencial);
            if (selecionada) {
                lista.append(QString::number(p.Referencial));
                // Moved before its copy takes its number in the origin carnê.
                move.Vincular(QStringLiteral("CARNE"), novo);
                move.Vincular(QStringLiteral("REF"), p.Referencial);
                move.ExecutarUmaLinha();
            }
            // An instalment numbered zero or less gets no copy. A selected one has already been
            // moved, and its detail is left to the loop after the carnês; an unselected one stays
            // in the origin carnê alone.
            if (p.Parcela <= 0)
                continue;
            const int refCopia = proximaParcela++;
            copia.Vincular(QStringLiteral("REF"), refCopia);
            copia.Vincular(QStringLiteral("CARNE"), selecionada ? origem : novo);
            copia.Vincular(QStringLiteral("PARCELA"), p.Parcela);
            copia.Vincular(QStringLiteral("VENCIMENTO"), p.Vencimento);
            copia.Vincular(QStringLiteral("VALOR"), p.Valor);
            copia.Vincular(QStringLiteral("VL_ORIGINAL"), p.VlOriginal);
            copia.Vincular(QStringLiteral("DIFERENCA"), p.OrigemDiferenca);
            copia.Executar();
            if (selecionada) {
                aponta.Vincular(QStringLiteral("COPIA"), refCopia);
                aponta.Vincular(QStringLiteral("DIVIDA"), divida);
                aponta.Vincular(QStringLiteral("REF"), p.Referencial);
                aponta.ExecutarUmaLinha();
            }
        }
        auditoria.Auditar(QStringLiteral("Retornou detalhes da dívida %1 para o módulo origem no Carnê %2 e Aviso %3. "
                                         "Detalhes: [%4]")
                              .arg(divida)
                              .arg(novo)
                              .arg(aviso, lista.join(QStringLiteral(", "))));
        novos.append(novo);
    }
    // Details still pointing at a returned instalment (one without number,
    // which has no copy) are returned too.
    TConsulta restantes(AliasPadrao);
    // For numbered instalments this matches nothing, as their details already point at the copies,
    // so zero rows is a normal result here.
    restantes.Preparar(QStringLiteral("update KOLT_DETALHE set STATUS = 2 where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :REF"));
    for (const int parcela : selecionadas) {
        restantes.Vincular(QStringLiteral("DIVIDA"), divida);
        restantes.Vincular(QStringLiteral("REF"), parcela);
        restantes.Executar();
    }
    // Must follow the status changes above, as the sum takes details of status 0: with details of
    // 110 and 50 active and the first returned, D009 becomes 50. The inner coalesce calls keep a
    // null tax or fee from dropping the other half of its detail.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LDIVIDA set D009 = (select coalesce(sum(coalesce(VALOR_IMPOSTO, 0) "
                               "+ coalesce(VALOR_TAXA, 0)), 0) from KOLT_DETALHE where REF_LDIVIDA = :DIVIDA and STATUS = 0) "
                               "where D000 = :DIVIDA2"),
                {{QStringLiteral("DIVIDA"), divida}, {QStringLiteral("DIVIDA2"), divida}});
    unidade.Confirmar();
    return novos;
}
