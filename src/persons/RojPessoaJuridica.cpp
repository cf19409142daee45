/*
 * Does for a legal person what the natural person's class does for its own kind: loads the detail
 * row, validates it, and saves or deletes it with the person row in one unit of work. FEdicao, set
 * once in the constructor, separates an update of the detail row from an insert. The fields are
 * loaded in pairs with their old values, which setMemoria compares after both rows are written.
 */
#include "RojPessoaJuridica.h"

#include "PessoasComum.h"

TRojPessoaJuridica::TRojPessoaJuridica(int idPessoa)
    : TRojPessoa(idPessoa)
{
    SetIDTPEntidade(1);
    // A carried-over person counts as an insert here, since its detail row is still to be created.
    FEdicao = !isPessoaMigracao() && IDPessoaJuridica() > 0;
    if (IDPessoaJuridica() > 0)
        setAtributos();
}

void TRojPessoaJuridica::setAtributos()
{
    if (!FdmRojPessoaJuridica.startVwPessoaJuridica(IDPessoaJuridica()))
        return;
    // The values as read, for the comparison in ConferirGuardado.
    FCarregados = FdmRojPessoaJuridica.ValoresPessoaJuridica();
    const auto campo = [this](const char *nome) {
        return PessoasTexto(FdmRojPessoaJuridica.getValueFieldPessoaJuridica(QString::fromLatin1(nome)));
    };
    FIM = OldIM = campo("IM");
    FCNPJ = OldCNPJ = campo("CNPJ");
    FFantasia = OldFantasia = campo("FANTASIA");
    FIE = OldIE = campo("IE");
}

QStringList TRojPessoaJuridica::ItensValidacao() const
{
    QStringList itens = TRojPessoa::ItensValidacao();
    if (FCNPJ.isEmpty()) {
        itens << QStringLiteral("CNPJ não preenchido");
    } else {
        const QString verdito = FdmRojPessoaJuridica.validateCNPJ(FCNPJ);
        if (!verdito.isEmpty()) {
            itens << verdito;
        } else {
            // The person's own detail id goes along so that its stored row is not reported as a
            // duplicate; -1 would count every row.
            const QString duplicado = FdmRojPessoaJuridica.ExisteCNPJ(FCNPJ, IDPessoaJuridica());
            if (!duplicado.isEmpty())
                itens << QStringLiteral("Número de CNPJ já cadastrado no Registro \r\n") + duplicado;
        }
    }
    // Optional, so empty passes, but "AB " is refused: only 2 characters remain after trimming.
    if (!FFantasia.isEmpty() && FFantasia.trimmed().size() < 3)
        itens << QStringLiteral("Nome Fantasia deve ter no mínimo 3 caracteres");
    if (FIE.trimmed().size() > 20)
        itens << QStringLiteral("Incrição Estadual não deve conter mais que 20 caracters");
    if (FIM.trimmed().size() > 20)
        itens << QStringLiteral("Inscrição Municipal não deve conter mais que 20 caracters");
    return itens;
}

QString TRojPessoaJuridica::ConferirGuardado() const
{
    QString resposta = TRojPessoa::ConferirGuardado();
    // Reached only when the person row passed, and only for an update, the one case with a loaded
    // detail row.
    if (resposta.isEmpty() && FEdicao)
        resposta = PessoasConferirGuardado(QStringLiteral("ROJ_PESSOA_JURIDICA"),
                                           TdmRojPessoaJuridica::ColunasPessoaJuridica(),
                                           QStringLiteral("ID_PESSOA_JURIDICA"), IDPessoaJuridica(), FCarregados);
    return resposta;
}

QString TRojPessoaJuridica::SaveTransaction(bool)
{
    return ExecutarUnidade([this] {
        QString resposta = ConferirGuardado();
        if (!resposta.isEmpty())
            return resposta;
        TLinhaPessoaJuridica linha;
        // At most one of the two ids is set: an update of row 7 sends 7 and -1, a carried-over
        // person with id 42 sends -1 and 42, a new one sends -1 twice.
        linha.IDPessoaJuridica = FEdicao ? IDPessoaJuridica() : -1;
        linha.IDMigracao = isPessoaMigracao() ? getIDPessoa() : -1;
        linha.IM = FIM;
        linha.IE = FIE;
        linha.Fantasia = FFantasia;
        linha.CNPJ = FCNPJ;
        resposta = FdmRojPessoaJuridica.InsUpdPessoaJuridica(linha);
        if (!resposta.isEmpty())
            return resposta;
        // The person row needs the id of the row just inserted, so it is taken over before
        // SalvarPessoa.
        if (!FEdicao)
            SetIDPessoaJuridica(FdmRojPessoaJuridica.getNewIdPessoaJuridica());
        resposta = SalvarPessoa();
        // Skipped for a new person, who has no earlier values.
        if (resposta.isEmpty() && (FEdicao || isPessoaMigracao()))
            resposta = setMemoria();
        return resposta;
    });
}

QString TRojPessoaJuridica::setMemoria()
{
    QStringList falhas;
    const auto gravar = [&](const QString &campo, const QString &atual, const QString &anterior) {
        // Unchanged fields leave no memory row.
        if (atual == anterior)
            return;
        const QString falha = insMemoria(getIDPessoa(), campo, atual, anterior);
        if (!falha.isEmpty())
            falhas << falha;
    };
    gravar(QStringLiteral("CNPJ"), FCNPJ, OldCNPJ);
    gravar(QStringLiteral("Nome Fantasia"), FFantasia, OldFantasia);
    gravar(QStringLiteral("Inscrição Municipal"), FIM, OldIM);
    gravar(QStringLiteral("Inscrição Estadual"), FIE, OldIE);
    return PessoasJuntarItens(falhas);
}

QString TRojPessoaJuridica::Delete()
{
    return ExecutarUnidade([this] {
        // The person row refers to the detail row and is therefore removed before it.
        QString resposta = ExcluirPessoa();
        if (resposta.isEmpty() && IDPessoaJuridica() > 0)
            resposta = FdmRojPessoaJuridica.DeletePessoaJuridica(IDPessoaJuridica(), FCNPJ, NomeRazao());
        return resposta;
    });
}
