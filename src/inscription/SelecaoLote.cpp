/*
 * Lists the open books and the tributes a module can choose from and checks the choices made. The
 * two tribute steps depend on each other: TributosDoModulo puts the code at the front of each
 * entry, and ConfirmarSelecaoLote cuts it back out by position, so a change of that text has to be
 * made in both. The lists are read from the main connection; the check reads no database.
 */
#include "SelecaoLote.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DM_Geral.h"
#include "ParametrosDividas.h"

int DestinoInscricaoLote::Ler()
{
    return TParametrosDividas::Ler().NumeroLivroInscricao;
}

QString TLivroAberto::Titulo() const
{
    return QStringLiteral("%1 / %2 - %3").arg(Referencial).arg(Ano).arg(Descricao.trimmed());
}

QList<TLivroAberto> LivrosAbertosDoModulo(const QString &tipoLivro, const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    // With exists, and not a join, a book that has several use rows for the module is still listed
    // once.
    consulta.Preparar(QStringLiteral("select L.REFERENCIAL, L.LIVRO, L.ANO, L.STATUS, L.DESCRICAO, L.MODLIVRO "
                                     "from KOLT_LIVROS L where L.STATUS = 'A' and L.TIPO_LIVRO = :TIPO "
                                     "and exists (select 1 from KOLT_LIVROS_USO U where U.ID_LIVRO = L.REFERENCIAL "
                                     "and U.MODULO = :MODULO) order by L.LIVRO, L.REFERENCIAL"));
    consulta.Vincular(QStringLiteral("TIPO"), tipoLivro);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    QList<TLivroAberto> livros;
    // The columns are read by position into the fields in their declared order, so the select list
    // and TLivroAberto must change together.
    while (consulta.Proximo())
        livros.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2).toInt(),
                       consulta.Valor(3).toString(), consulta.Valor(4).toString(), consulta.Valor(5).toInt()});
    return livros;
}

QStringList TributosDoModulo(const QString &modulo, const QString &competencia)
{
    TConsulta consulta(AliasPadrao);
    QString sql = QStringLiteral("select distinct T.TRIBUTO, T.DESCRICAO from ZEQ_TRIBUTOS T "
                                 "left join ZEQ_TRIBUTOS_DETALHES TD on TD.TRIBUTO = T.TRIBUTO");
    // Added to the join and not to the where clause: a tribute without a detail row in this
    // competence stays in the list, its PAG_VOLUNTARIO read as 'N'.
    if (!competencia.isEmpty())
        sql += QStringLiteral(" and TD.COMPETENCIA = :COMPETENCIA");
    sql += QStringLiteral(" where T.MODULO = :MODULO and coalesce(TD.PAG_VOLUNTARIO, 'N') <> 'S' order by T.TRIBUTO");
    consulta.Preparar(sql);
    if (!competencia.isEmpty())
        consulta.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    QStringList tributos;
    while (consulta.Proximo())
        tributos.append(consulta.Valor(0).toString().trimmed() + QStringLiteral(" - ") + consulta.Valor(1).toString().trimmed());
    return tributos;
}

TConfirmacaoSelecaoLote ConfirmarSelecaoLote(const TEscolhaSelecaoLote &escolha)
{
    TConfirmacaoSelecaoLote r;
    if (!escolha.Multas) {
        // Equal dates pass, here and in the period check below.
        if (escolha.VencimentoHabilitado && escolha.Vencimento > escolha.Inscricao) {
            r.Aviso = QStringLiteral("A data de vencimento não pode ser maior do que a data de inscrição em divida.");
            return r;
        }
        if (escolha.DataInicial > escolha.DataFinal) {
            r.Aviso = QStringLiteral("A data incial não pode ser maior do que a data final.");
            return r;
        }
    }
    if (escolha.TodosTributos)
        return r;
    // The code is the first two characters: "07 - Taxa" gives "07".
    for (const QString &entrada : escolha.TributosMarcados)
        r.Tributos.append(entrada.left(2));
    // An empty list without a warning means every tribute, so ticking none has to be stopped here.
    if (r.Tributos.isEmpty())
        r.Aviso = QStringLiteral("Nenhum Tributo selecionado, selecione algum tributo ou desmarque esse filtro!");
    return r;
}
