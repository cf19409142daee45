/*
 * Keeps the register of cancelled-agreement batches in UVE_LOTES: it supplies the select texts,
 * proposes new batches, writes them and deletes them. A batch comes from Novo or Ler and goes to
 * Gravar, which chooses between update and insert by its Id. Gravar and Excluir share the same two
 * checks, first the clerk's access keys and then the module of the stored row, and refuse by
 * throwing ERecusa. Both work inside one TTransacao and reach Confirmar only after their last
 * statement.
 */
#include "LotesAcordosCancel.h"

#include "Acessos.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "Info.h"

namespace {

const QString lotesac_Titulo = QStringLiteral("Atenção");
// The statements below spell this code out as 'KOLT' in their text, so a change here has to be
// made there too.
const QString lotesac_Modulo = QStringLiteral("KOLT");

// Shared by the proposed number and the locked one, so both count over the same rows: those of the
// module in that year, with no condition on the batch type.
QString lotesac_CondicaoAno(int ano)
{
    // The module is this program's own code; the year a number.
    return QStringLiteral("MODULO = 'KOLT' and SEQUENCIA_ANO = %1").arg(ano);
}

void lotesac_ConferirChaves()
{
    if (!Acessos().Conferir(LotesAcordosCancel::ChavesEdicao))
        throw ERecusa(lotesac_Titulo, QStringLiteral("Usuário sem acesso para alterar lotes de acordos cancelados."));
}

// Expects a batch just read with Ler, whose Id stays 0 when no row was found; that case is refused
// first, because its empty module would otherwise give a misleading message.
void lotesac_ConferirModulo(const TLoteCancelamento &lote)
{
    if (lote.Id == 0)
        throw ERecusa(lotesac_Titulo, QStringLiteral("Lote não encontrado."));
    if (lote.Modulo.trimmed() != lotesac_Modulo)
        throw ERecusa(lotesac_Titulo, QStringLiteral("O lote pertence ao módulo %1 e não pode ser alterado aqui.")
                                          .arg(lote.Modulo.trimmed()));
}

} // namespace

QString TLoteCancelamento::Texto() const
{
    return Descricao.trimmed() + QStringLiteral(" - ") + Numero();
}

QString TLoteCancelamento::Numero() const
{
    return QStringLiteral("%1/%2").arg(Sequencia).arg(Ano);
}

namespace LotesAcordosCancel {

// ATIVO is 'Sim' only for ST_LOTE 1; any other value, null included, shows as 'Não'.
QString SQLRegistro()
{
    return QStringLiteral("select ID_LOTE, DS_LOTE, SEQUENCIA, SEQUENCIA_ANO, MODULO, "
                          "case when ST_LOTE = 1 then 'Sim' else 'Não' end as ATIVO, DT_CADASTRO_LOTE "
                          "from UVE_LOTES where ID_LOTE_TIPO = 1 order by SEQUENCIA_ANO, SEQUENCIA, ID_LOTE");
}

// Debtor and inscription come from subselects instead of joins, so a carnê without a matching
// person or debt still appears, with null in that column.
QString SQLAcordosDoLote()
{
    return QStringLiteral(
        "select C.REFERENCIAL, C.VENCIMENTO, C.TOTAL, C.AVISO, "
        "(select P.NOME_RAZAO from ROJ_PESSOA P where P.ID_PESSOA = C.DEVEDOR) as DEVEDOR, "
        "(select D.D019 from KOLT_LDIVIDA D where D.D000 = C.REFERENCIAL_DADOS) as INSCRICAO, C.DATA_CRIACAO "
        "from KOLT_CARNES C where C.ID_LOTE_CANCELAMENTO = :ID_LOTE order by C.REFERENCIAL");
}

QString SQLEscolhaLotes()
{
    return QStringLiteral("select ID_LOTE, DS_LOTE, SEQUENCIA, SEQUENCIA_ANO from UVE_LOTES "
                          "where ID_LOTE_TIPO = 1 and MODULO = 'KOLT' and ST_LOTE = 1 "
                          "order by SEQUENCIA_ANO, SEQUENCIA desc");
}

// The cancellation history is left-joined, so an agreement without a history row keeps its line
// with a null DATA_CANCELAMENTO. PARCELAS_PAGAS counts the instalments in status 4 or 5.
QString SQLConsultaLote()
{
    return QStringLiteral(
        "select D.D001 as ORIGEM, C.STATUS, AH.DATA as DATA_CANCELAMENTO, C.REFERENCIAL, C.REFERENCIAL_DADOS, "
        "C.PROCESSO, D.D019 as INSCRICAO_ORIGEM, D.D002 as LIVRO_INSCRICAO, D.D004 as ANO_COBRANCA, "
        "D.D006 as INSCRICAO_DIVIDA, D.D007 as AVISO, C.DATA_CRIACAO as DATA_ACORDO, "
        "(select count(1) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL) as TOTAL_PARCELAS, "
        "(select count(1) from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL and P.STATUS in (4, 5)) "
        "as PARCELAS_PAGAS "
        "from KOLT_LDIVIDA D join KOLT_CARNES C on (D.D000 = C.REFERENCIAL_DADOS) "
        "left join KOLT_ACORDOS_HISTORICO AH on (AH.REF_ACORDO = C.REFERENCIAL and AH.REF_DIVIDA = C.REFERENCIAL_DADOS) "
        "where C.ID_LOTE_CANCELAMENTO = :ID_LOTE order by D.D019");
}

// Reserves nothing: two callers may see the same number, which is why Gravar draws its own.
int ProximaSequencia(int ano)
{
    return ProximoNumeroMacro(AliasPadrao, QStringLiteral("UVE_LOTES"), QStringLiteral("SEQUENCIA"),
                              lotesac_CondicaoAno(ano));
}

TLoteCancelamento Novo()
{
    TLoteCancelamento lote;
    lote.Cadastro = ServerNow();
    // The year is taken from the same clock reading as Cadastro, so the two agree even at the turn
    // of the year.
    lote.Ano = lote.Cadastro.date().year();
    lote.Sequencia = ProximaSequencia(lote.Ano);
    lote.Modulo = Info.Modulo.isEmpty() ? lotesac_Modulo : Info.Modulo;
    lote.Ativo = true;
    return lote;
}

// The type is part of the condition, so the key of a batch of another type also comes back with Id
// 0. The value indexes follow the column order of the select.
TLoteCancelamento Ler(int id)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_LOTE, DS_LOTE, SEQUENCIA, SEQUENCIA_ANO, MODULO, ST_LOTE, "
                                     "DT_CADASTRO_LOTE from UVE_LOTES where ID_LOTE = :ID_LOTE and ID_LOTE_TIPO = 1"));
    consulta.Vincular(QStringLiteral("ID_LOTE"), id);
    consulta.Executar();
    TLoteCancelamento lote;
    if (!consulta.Proximo())
        return lote;
    lote.Id = consulta.Valor(0).toInt();
    lote.Descricao = consulta.Valor(1).toString();
    lote.Sequencia = consulta.Valor(2).toInt();
    lote.Ano = consulta.Valor(3).toInt();
    lote.Modulo = consulta.Valor(4).toString().trimmed();
    lote.Ativo = consulta.Valor(5).toInt() == 1;
    lote.Cadastro = consulta.Valor(6).toDateTime();
    return lote;
}

int Gravar(TLoteCancelamento lote)
{
    lotesac_ConferirChaves();
    lote.Descricao = lote.Descricao.trimmed();
    if (lote.Descricao.isEmpty())
        throw ERecusa(lotesac_Titulo, QStringLiteral("Informe a descrição do lote."));
    // Measured after trimming: 60 characters pass, 61 are refused.
    if (lote.Descricao.size() > 60)
        throw ERecusa(lotesac_Titulo, QStringLiteral("A descrição do lote tem no máximo 60 caracteres."));

    TTransacao unidade(AliasPadrao);
    if (lote.Id > 0) {
        // The module tested is the one stored in the table, not the one the caller filled in.
        lotesac_ConferirModulo(Ler(lote.Id));
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("update UVE_LOTES set DS_LOTE = :DS_LOTE, ST_LOTE = :ST_LOTE "
                                         "where ID_LOTE = :ID_LOTE and ID_LOTE_TIPO = 1 and MODULO = 'KOLT'"));
        consulta.Vincular(QStringLiteral("DS_LOTE"), lote.Descricao);
        consulta.Vincular(QStringLiteral("ST_LOTE"), lote.Ativo ? 1 : 0);
        consulta.Vincular(QStringLiteral("ID_LOTE"), lote.Id);
        consulta.ExecutarUmaLinha();
        unidade.Confirmar();
        return lote.Id;
    }

    // One reading of the server's clock gives both the year of the number and the registration
    // date. The caller's Ano, Sequencia, Modulo and Cadastro are not used for a new batch.
    const QDateTime agora = ServerNow();
    const int ano = agora.date().year();
    // Drawn inside the transaction that inserts the row, so the number and the row that uses it
    // are confirmed together.
    const int sequencia = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("UVE_LOTES"),
                                                    QStringLiteral("SEQUENCIA"), lotesac_CondicaoAno(ano));
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_LOTES (ID_LOTE_TIPO, DS_LOTE, SEQUENCIA, SEQUENCIA_ANO, MODULO, ST_LOTE, "
                               "DT_CADASTRO_LOTE) values (1, :DS_LOTE, :SEQUENCIA, :ANO, 'KOLT', :ST_LOTE, :CADASTRO)"),
                {{QStringLiteral("DS_LOTE"), lote.Descricao},
                 {QStringLiteral("SEQUENCIA"), sequencia},
                 {QStringLiteral("ANO"), ano},
                 {QStringLiteral("ST_LOTE"), lote.Ativo ? 1 : 0},
                 {QStringLiteral("CADASTRO"), agora}});
    // The table assigns the key, so it is read back by type, module, year and number; this relies
    // on the number being unique within the module and year.
    const int id = ValorUnicoSQL(AliasPadrao,
                                 QStringLiteral("select ID_LOTE from UVE_LOTES where ID_LOTE_TIPO = 1 and MODULO = 'KOLT' "
                                                "and SEQUENCIA_ANO = :ANO and SEQUENCIA = :SEQUENCIA"),
                                 {{QStringLiteral("ANO"), ano}, {QStringLiteral("SEQUENCIA"), sequencia}})
                       .toInt();
    unidade.Confirmar();
    return id;
}

bool ExisteAcordCancelados(int id)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from KOLT_CARNES where ID_LOTE_CANCELAMENTO = :ID_LOTE"),
                         {{QStringLiteral("ID_LOTE"), id}})
               .toInt()
           > 0;
}

// The test for linked carnês runs in the same transaction as the delete and before it; a refusal
// leaves by exception without reaching Confirmar.
void Excluir(int id)
{
    lotesac_ConferirChaves();
    TTransacao unidade(AliasPadrao);
    lotesac_ConferirModulo(Ler(id));
    if (ExisteAcordCancelados(id))
        throw ERecusa(lotesac_Titulo, QStringLiteral("Não é possível excluir o lote, pois o mesmo possui acordos "
                                                     "cancelados viculado a ele!"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from UVE_LOTES where ID_LOTE = :ID_LOTE and ID_LOTE_TIPO = 1"));
    consulta.Vincular(QStringLiteral("ID_LOTE"), id);
    consulta.ExecutarUmaLinha();
    unidade.Confirmar();
}

} // namespace LotesAcordosCancel
