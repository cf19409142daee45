#pragma once

#include "EnderecosContribuinte.h"
#include "GravacaoContribuinte.h"
#include "SeletoresCadastro.h"
#include "PegarImovel.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TRojPessoa;

// The page "Ende&reços" of the taxpayer register: the principal address
// and, unless "Mesmo para Entrega" is ticked, a delivery address. Each is
// typed or taken from a lookup (postal code, property, street, outside
// address); with BloquearEndereco the texts that come from the registers
// (controls tagged 2) open only after a postal-code lookup.
class TfraEnderecosContribuinte : public QWidget
{
    Q_OBJECT

public:
    // One address group and what the lookups left in it.
    struct TGrupo
    {
        QGroupBox *Grupo = nullptr;
        QComboBox *cbTipoLogradouro = nullptr;
        QLineEdit *edtLogradouro = nullptr;
        QLineEdit *edtNumero = nullptr;
        QLineEdit *edtComplemento = nullptr;
        QLineEdit *edtBairro = nullptr;
        QLineEdit *edtMunicipio = nullptr;
        QPushButton *btnMunicipio = nullptr;
        QLineEdit *edtUF = nullptr;
        QLineEdit *edtCEP = nullptr;
        QRadioButton *rbPesquisa[4] = {};
        QPushButton *btnBuscar = nullptr;
        int idMun = -1;
        int idLogra = 0;
        int tpEndEscolha = 0;

        int Escolha() const;
        void DefinirEscolha(int escolha);
        TTextosEndereco Textos() const;
    };

    // The lookups, replaceable by tests (the real ones open windows).
    struct TPesquisas
    {
        std::function<TEndImovel()> Imovel;
        std::function<TEndLogra()> Logradouro;
        std::function<TSelMunicipio()> Municipio;
        // The outside-address picker: true with the choice in the record.
        std::function<bool(TInfoEnd &)> Externo;
    };

    TfraEnderecosContribuinte(bool bloquearEndereco, bool pesqEndLograSuportada, QWidget *pai = nullptr);

    void DefinirPesquisas(const TPesquisas &pesquisas) { FPesquisas = pesquisas; }

    // Read-only while browsing, editable while inserting or editing.
    void DefinirEdicao(bool edicao) { FEdicao = edicao; }
    void Limpar();
    // From the detail query's row (principal columns, delivery ones ending
    // "_ENT"); mesmoParaEntrega: the principal row is the delivery row too.
    void Preencher(const QVariantMap &detalhe, bool mesmoParaEntrega);
    // From the address objects of a person already in the register.
    void PreencherDaPessoa(TRojPessoa &pessoa);
    // The locks of an edit: a new person starts from "Por CEP"; a stored
    // one keeps the lookup that filled it, its texts open only when that
    // was the postal code.
    void PrepararEdicao(bool insercao);

    // 1 all empty, 2 partly filled, 3 complete.
    int checkEnderecos() const;
    // Copies the groups into the person's address objects; false leaves
    // the person without addresses.
    void setValuesEndereco(TRojPessoa &pessoa, bool comEndereco);
    // The postal codes typed for streets of the register that had none.
    QList<TCepLogradouro> CepsParaLogradouro() const;

    void btnBuscarEnderecoClick(TGrupo &grupo);
    void btnMunicipioClick(TGrupo &grupo);
    // The postal-code lookup of a group for a code (digits).
    void preencherEndereco(TGrupo &grupo, const QString &cep);

    TGrupo Principal;
    TGrupo Entrega;
    QCheckBox *ckbEntrega = nullptr;

private:
    void CriarGrupo(TGrupo &grupo, const QString &titulo, int tagBusca);
    void CarregarTipos();
    void LigaDesligaGrupo(TGrupo &grupo, bool ligar);
    void preencherEnderecoLogra(TGrupo &grupo, const TEndLogra &logra);
    void preencherEnderecoImo(TGrupo &grupo, const TEndImovel &imovel);
    void preencherEnderecoExterno(TGrupo &grupo, const TInfoEnd &info);
    void RegistrarEndereco(const TGrupo &grupo);
    void SelecionarTipo(TGrupo &grupo, int idTipo);
    void ckbEntregaClick();

    bool FBloquearEndereco;
    bool FPesqEndLograSuportada;
    bool FEdicao = false;
    TPesquisas FPesquisas;
    QList<int> FIdsTipo;
    QStringList FDescricoesTipo;
};
